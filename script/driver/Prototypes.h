// The built-in environment of a program: the prototype table, the class names and AddUserFunc,
// which reads one prototype text ("Window.Cls(Integer,RGBColor)", "GetChar() : Char") into a
// function record.
#pragma once

namespace Corv {

class CompileContext;

struct PrototypeRow {
    int code;  // the built-in's (negative) call code
    const char* text;
};

extern const PrototypeRow kBuiltinPrototypes[];
extern const int kBuiltinPrototypeCount;  // 220
extern const char* const kBuiltinClassNames[];
extern const int kBuiltinClassNameCount;  // 12

// Registers one built-in: an optional class name and '.', the name, '(' parameters ')' and
// optionally ':' and the result type. A parameter is an optional @ (by reference) and a type with
// pointer marks.
void AddUserFunc(CompileContext& program, int code, const char* prototype);

// The 12 class names and the 220 prototypes, in their order.
void AddBuiltinFunctions(CompileContext& program);

}  // namespace Corv
