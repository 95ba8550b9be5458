// The fix-up passes that run on every parsed expression: lvalue flags on assignment targets, the
// automatic declaration of undeclared assignment targets (phantoms), and the types of every node
// bottom-up, with operator overloads rewritten on the way.
#pragma once

namespace Corv {

struct CTree;
struct CompilerState;

// Gives every assignment's target its lvalue flag; a number or any other node as a target raises.
void FixuplValues(CompilerState& state, CTree& node);

// Types the subtree bottom-up.
void FixupTypes(CompilerState& state, CTree& node);

// Types one node whose children are typed already (an operator, or a variable leaf).
void TypeNode(CompilerState& state, CTree& node);

// Declares the phantom operands of an assignment node as real variables, typed like the assigned
// value; every other phantom raises.
void FixupPhantoms(CompilerState& state, CTree& node);

// Raises "Undeclared Var or Function or otherwise unrecognized text." when an undeclared name is
// still left somewhere in the tree.
void CheckNoPhantoms(CTree& node);

}  // namespace Corv
