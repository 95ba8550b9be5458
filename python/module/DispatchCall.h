// DispatchCall: the one template that runs the module's wrapped Python calls.
//
// An entry of the method table hands it the Python-visible short name, a usage text, the minimum
// number of positional arguments (the object id included), the call's arguments (CallArgs.h: the
// argument tuple, or the interpreter's argument vector) and its worker, a function object that does
// the real work. The template names the call (CCallFrame), unpacks at
// most 19 arguments into 20 slots (a null slot is an argument not given), checks the minimum,
// looks slot 0 up as an object id of the instance's kind, calls the worker and turns its plain
// result into a Python object.
//
// The worker contract:
//   - to fail with a message, throw a CCallFailure with its exception kind (FailCall): the template
//     raises it (unless an exception is already pending, which then stays);
//   - or set the Python exception itself, store the type in the slot and return: the call returns
//     NULL;
//   - a failure without a kind (and no stored type) raises nothing: the call returns False, 0 or
//     0.0 for those results, and for an object result the text as AttributeError (never NULL
//     without an exception);
//   - the argument slots hold borrowed references: never release them;
//   - a reader whose Python code raised (a converter, an index method, an attribute getter) keeps
//     that exception and throws a failure without a kind (CCallFrame::StopAtFailedRead): the call
//     raises that exception, so a worker keeps what it owns in objects that release it when a
//     failure unwinds them.
// A worker takes (args) or (args, slot), after the looked-up object when the instance has one,
// and returns PyObject* (a new reference), bool, an integer or double. A worker that reads only the
// arguments every valid call has (its minimum) can run through DispatchRequired instead, which
// reads them in place and fills no slots (the hot turtle steps).
//
// The success path does no more than the call needs: the frame, the look-up of the object the
// thread found last and the exact-int and float reads are inline, and the failure texts are built
// only when a call fails.
//
// Every failure of the template itself is reported on the debug output: too many arguments
// (LookupError) and too few (AttributeError) as Fatal, a failed lookup (IndexError or MemoryError
// from the registry) with the instance's lookup-failure text as Error.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <type_traits>

#include "python/module/CallFailure.h"
#include "python/module/CallFrame.h"
#include "python/module/DebugOutput.h"
#include "python/module/ObjectRegistry.h"

namespace Corv {

// What an entry passes for its call: the name (as in "DrawCircle" for WindowDrawCircle), the usage
// text of its messages and the minimum number of positional arguments.
struct CallSpec {
    const char* name;
    const char* usage;
    int minimum;
};

// The kind an instance looks slot 0 up as, and the text it reports when that fails.
struct LookupSpec {
    ObjectKind kind;
    const char* failureText;
};

inline constexpr const char* kNotValidWindowText = "Input object was not a valid window.";
inline constexpr const char* kNotValidText = "Input object was not valid";
inline constexpr const char* kNoControlObjectText = "Could not find Control Object.";
inline constexpr const char* kNoButtonObjectText = "Could not find Button Object.";

// The instances that look up windows, mouse regions and turtles.
inline constexpr LookupSpec kWindowLookup{ObjectKind::Window, kNotValidWindowText};
inline constexpr LookupSpec kMouseRegionLookup{ObjectKind::MouseRegion, kNotValidText};
inline constexpr LookupSpec kTurtleLookup{ObjectKind::Turtle, kNotValidText};

namespace DispatchDetail {

inline PyObject* ToPython(PyObject* value) {
    return value;
}
inline PyObject* ToPython(bool value) {
    return Py_NewRef(value ? Py_True : Py_False);
}
inline PyObject* ToPython(double value) {
    return PyFloat_FromDouble(value);
}
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) PyObject* ToPython(T value) {
    return PyLong_FromLongLong(static_cast<long long>(value));
}

// Calls the worker with the parameters it takes: leading (the object), then args, then the slot.
template <class Worker, class... Leading>
decltype(auto) Invoke(Worker& worker, PyObject** args, PyObject*& slot, Leading&... leading) {
    if constexpr (std::is_invocable_v<Worker&, Leading&..., PyObject**, PyObject*&>)
        return worker(leading..., args, slot);
    else if constexpr (std::is_invocable_v<Worker&, Leading&..., PyObject**>)
        return worker(leading..., args);
    else
        return worker(leading...);
}

// Runs body(slot) under the frame's failure handling and converts its result.
template <class Body>
PyObject* Run(CCallFrame& frame, Body&& body) {
    using Result = std::remove_cvref_t<decltype(body(frame.ExceptionType()))>;
    Result value{};
    try {
        const CCallFrame::CBodyScope inBody(frame);
        value = body(frame.ExceptionType());
    } catch (const CCallFailure& failure) {
        frame.Thrown(failure);
    } catch (...) {
        frame.CaughtException();
    }
    if (frame.Failed()) {
        if constexpr (std::is_same_v<Result, PyObject*>) Py_XDECREF(value);
        return frame.Finish(nullptr);
    }
    return frame.Finish(ToPython(value));
}

// The long way of LookUp, out of line: the registry's own look-up, and on failure (the registry
// has raised and stored its exception) the lookup-failure text reported, failing the call with that
// type.
[[gnu::noinline]] inline void* LookUpInRegistry(PyObject* id, const LookupSpec& lookup, PyObject*& slot) {
    void* object = Utils::GetScriptControl(id, static_cast<int>(lookup.kind), &slot);
    if (object == nullptr) FailCall(slot, kDebugError, lookup.failureText);
    return object;
}

// The registered object of the instance's kind in slot 0: the entry this thread found last when it
// is the id's, else the long way.
template <class Object>
[[gnu::always_inline]] inline Object& LookUp(PyObject* id, const LookupSpec& lookup, PyObject*& slot,
                                             const CallThread& thread) {
    void* object = Utils::LastFoundObject(id, static_cast<int>(lookup.kind), thread.lastFound);
    if (object == nullptr) object = LookUpInRegistry(id, lookup, slot);
    return *static_cast<Object*>(object);
}
// As above for callers without a frame's thread state: the registry's look-up alone (which tries
// the same entry first).
template <class Object>
Object& LookUp(PyObject* id, const LookupSpec& lookup, PyObject*& slot) {
    return *static_cast<Object*>(LookUpInRegistry(id, lookup, slot));
}

}  // namespace DispatchDetail

// Module instances: no object is looked up.
template <class Worker>
PyObject* DispatchCall(const CallSpec& call, const CallArgs& args, Worker&& worker) {
    CCallFrame frame(call.name, t_callThread);
    PyObject* slots[kArgumentSlots];
    const int count = FillSlots(args, slots);
    if (count < 0) return frame.ParseFailure(call.usage);
    if (count < call.minimum) return frame.TooFewArguments(call.usage);
    return DispatchDetail::Run(frame,
                               [&](PyObject*& slot) { return DispatchDetail::Invoke(worker, slots, slot); });
}
template <class Worker>
PyObject* DispatchCall(const CallSpec& call, PyObject* args, Worker&& worker) {
    return DispatchCall(call, CallArgs::FromTuple(args, nullptr), static_cast<Worker&&>(worker));
}

// Object instances: slot 0 is the id of a registered Object of the lookup's kind.
template <class Object, class Worker>
PyObject* DispatchCall(const CallSpec& call, const LookupSpec& lookup, const CallArgs& args,
                       Worker&& worker) {
    CCallFrame frame(call.name, t_callThread);
    PyObject* slots[kArgumentSlots];
    const int count = FillSlots(args, slots);
    if (count < 0) return frame.ParseFailure(call.usage);
    if (count < call.minimum) return frame.TooFewArguments(call.usage);
    return DispatchDetail::Run(frame, [&](PyObject*& slot) {
        Object& object = DispatchDetail::LookUp<Object>(slots[0], lookup, slot, frame.Thread());
        return DispatchDetail::Invoke(worker, slots, slot, object);
    });
}
template <class Object, class Worker>
PyObject* DispatchCall(const CallSpec& call, const LookupSpec& lookup, PyObject* args, Worker&& worker) {
    return DispatchCall<Object>(call, lookup, CallArgs::FromTuple(args, nullptr),
                                static_cast<Worker&&>(worker));
}

// The first N arguments of a call that has at least N, read where the caller put them (the
// interpreter's argument vector or the tuple). At<I>() refuses, when compiled, any index past them.
template <int N>
class RequiredArgs {
public:
    explicit RequiredArgs(PyObject* const* items) : m_items(items) {}
    template <int I>
    PyObject* At() const {
        static_assert(I >= 0 && I < N, "only the arguments every call has are read in place");
        return m_items[I];
    }

private:
    PyObject* const* m_items;
};

// Object instances whose worker reads only the first N arguments, N being the call's minimum: as
// DispatchCall (the same checks, texts and results), but the worker(Object&, RequiredArgs<N>)
// reads the arguments in place, so no slots are filled for the call.
template <class Object, int N, class Worker>
PyObject* DispatchRequired(const CallSpec& call, const LookupSpec& lookup, const CallArgs& args,
                           Worker&& worker) {
    static_assert(N >= 1, "slot 0 is the object's id");
    CCallFrame frame(call.name, t_callThread);
    if (!args.valid || args.count > kMaxPositional) return frame.ParseFailure(call.usage);
    if (args.count < call.minimum || args.count < N) return frame.TooFewArguments(call.usage);
    const RequiredArgs<N> required(args.items);
    return DispatchDetail::Run(frame, [&](PyObject*& slot) {
        Object& object =
            DispatchDetail::LookUp<Object>(required.template At<0>(), lookup, slot, frame.Thread());
        return worker(object, required);
    });
}

// The single-argument form (METH_O entries): the argument is the id; no unpacking, no usage, no
// minimum. A worker that takes args gets a null pointer.
template <class Object, class Worker>
PyObject* DispatchSingle(const char* name, const LookupSpec& lookup, PyObject* argument, Worker&& worker) {
    CCallFrame frame(name, t_callThread);
    return DispatchDetail::Run(frame, [&](PyObject*& slot) {
        Object& object = DispatchDetail::LookUp<Object>(argument, lookup, slot, frame.Thread());
        return DispatchDetail::Invoke(worker, nullptr, slot, object);
    });
}

}  // namespace Corv
