// What a drawing call made from Python costs beyond its pixels: the module's shape and line entries,
// called as the interpreter calls them (the same function objects, the arguments in a vector with
// the keyword names in a tuple), make no heap allocation once the window's caches are warm: neither
// through malloc (C++ and the libraries) nor through the interpreter's allocators (a new Python
// object).
//
// This program embeds the interpreter and imports the built module; it counts the calling thread's
// malloc, calloc and realloc calls (operator new goes through malloc) by replacing them, and the
// interpreter's raw, memory and object allocations by wrapping its allocators.
#include <Python.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "python/module/ObjectRegistry.h"
#include "tests/support/AllocationCounter.h"

namespace CorvTest {
namespace {

// The interpreter's allocators, wrapped so that each allocation made while counting is counted.
struct WrappedAllocator {
    PyMemAllocatorEx original{};
};
WrappedAllocator g_wrapped[3];

void* CountedMalloc(void* context, size_t size) {
    AllocationCounter::NoteAllocation();
    auto* wrapped = static_cast<WrappedAllocator*>(context);
    return wrapped->original.malloc(wrapped->original.ctx, size);
}
void* CountedCalloc(void* context, size_t count, size_t size) {
    AllocationCounter::NoteAllocation();
    auto* wrapped = static_cast<WrappedAllocator*>(context);
    return wrapped->original.calloc(wrapped->original.ctx, count, size);
}
void* CountedRealloc(void* context, void* p, size_t size) {
    AllocationCounter::NoteAllocation();
    auto* wrapped = static_cast<WrappedAllocator*>(context);
    return wrapped->original.realloc(wrapped->original.ctx, p, size);
}
void CountedFree(void* context, void* p) {
    auto* wrapped = static_cast<WrappedAllocator*>(context);
    wrapped->original.free(wrapped->original.ctx, p);
}

void WrapAllocators() {
    const PyMemAllocatorDomain domains[] = {PYMEM_DOMAIN_RAW, PYMEM_DOMAIN_MEM, PYMEM_DOMAIN_OBJ};
    for (int i = 0; i < 3; ++i) {
        PyMem_GetAllocator(domains[i], &g_wrapped[i].original);
        PyMemAllocatorEx counted{&g_wrapped[i], CountedMalloc, CountedCalloc, CountedRealloc, CountedFree};
        PyMem_SetAllocator(domains[i], &counted);
    }
}

// The embedded interpreter with the built module on its path; started once, ended after the tests.
class Interpreter : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("CORV_DISPLAY", "headless", 0);
        Py_InitializeEx(0);
        const std::string path =
            std::string("import sys; sys.path.insert(0, '") + CORV_BINARY_DIR + "/python')";
        ASSERT_EQ(PyRun_SimpleString(path.c_str()), 0);
        module = PyImport_ImportModule("_pycorv");
        ASSERT_NE(module, nullptr) << "the built module could not be imported";
    }
    void TearDown() override {
        Py_XDECREF(module);
        Py_FinalizeEx();
    }

    static inline PyObject* module = nullptr;
};
[[maybe_unused]] ::testing::Environment* const g_interpreter =
    ::testing::AddGlobalTestEnvironment(new Interpreter);

// A call of one of the module's functions, its arguments made once.
struct Call {
    const char* name;
    PyObject* function;  // new references, kept for the process
    PyObject* args;
    PyObject* kwargs;  // null: no keywords
};

// The call's arguments as the interpreter passes them: positional values, then keyword values, with
// the keyword names in a tuple.
struct VectorArgs {
    explicit VectorArgs(const Call& call) {
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(call.args); ++i)
            items.push_back(PyTuple_GET_ITEM(call.args, i));
        positional = static_cast<Py_ssize_t>(items.size());
        if (call.kwargs == nullptr) return;
        names = PyTuple_New(PyDict_GET_SIZE(call.kwargs));
        Py_ssize_t position = 0, index = 0;
        PyObject *key = nullptr, *value = nullptr;
        while (PyDict_Next(call.kwargs, &position, &key, &value)) {
            Py_INCREF(key);
            PyTuple_SET_ITEM(names, index++, key);
            items.push_back(value);
        }
    }
    std::vector<PyObject*> items;  // borrowed from the call
    Py_ssize_t positional = 0;
    PyObject* names = nullptr;  // kept for the process
};

PyObject* Function(const char* name) {
    return PyObject_GetAttrString(Interpreter::module, name);
}

PyObject* CallOnce(const Call& call, const VectorArgs& vector) {
    return PyObject_Vectorcall(call.function, vector.items.data(), vector.positional, vector.names);
}

// Allocations made by `count` further calls once a few have warmed the caches; each call must
// answer False, as these entries do after drawing.
int AllocationsOf(const Call& call, int count = 200) {
    const VectorArgs vector(call);
    for (int i = 0; i < 8; ++i) {
        PyObject* result = CallOnce(call, vector);
        EXPECT_EQ(result, Py_False) << call.name;
        if (result == nullptr) PyErr_Print();
        Py_XDECREF(result);
    }
    AllocationCounter::Start();
    for (int i = 0; i < count; ++i) {
        PyObject* result = CallOnce(call, vector);
        Py_XDECREF(result);
    }
    return AllocationCounter::Stop(call.name);
}

TEST(ShapeCallCost, DrawingCallsFromPythonMakeNoHeapAllocation) {
    AllocationCounter::WarmUp();
    WrapAllocators();
    // The count sees what the interpreter allocates: a new Python object counts.
    {
        PyObject* big = PyLong_FromLong(123456);
        AllocationCounter::Start();
        PyObject* text = PyObject_Str(big);
        EXPECT_GE(AllocationCounter::Stop(nullptr), 1);
        Py_XDECREF(text);
        Py_XDECREF(big);
    }

    PyObject* window = PyObject_Call(Function("NewWindow"), Py_BuildValue("(s)", "calls"),
                                     Py_BuildValue("{s:i,s:i}", "width", 320, "height", 240));
    ASSERT_NE(window, nullptr);
    // Drawing only: the window's timed copies to the screen (one every few milliseconds, whatever
    // the number of calls) are not part of a call.
    Py_XDECREF(PyObject_CallFunction(Function("WindowSetAutoUpdate"), "Os", window, "off"));
    const std::vector<Call> calls = {
        {"circle, whole numbers", Function("WindowDrawCircle"),
         Py_BuildValue("(Oiii(iii)O)", window, 100, 80, 3, 220, 40, 40, Py_False), nullptr},
        {"circle, fractions, colour name", Function("WindowDrawCircle"),
         Py_BuildValue("(OfffsO)", window, 100.25, 80.5, 30.0, "red", Py_False), nullptr},
        {"circle outline", Function("WindowDrawCircle"),
         Py_BuildValue("(Oiii(iii)O)", window, 100, 80, 50, 220, 40, 40, Py_True), nullptr},
        {"translucent circle", Function("WindowDrawCircle"),
         Py_BuildValue("(Oiii(iii)O)", window, 100, 80, 20, 220, 40, 40, Py_False),
         Py_BuildValue("{s:i}", "opacity", 50)},
        {"ellipse", Function("WindowDrawEllipse"),
         Py_BuildValue("(Oiiii(iii)O)", window, 100, 80, 30, 20, 220, 40, 40, Py_False), nullptr},
        {"box", Function("WindowDrawRectangle"),
         Py_BuildValue("(Offff(iii)O)", window, 20.5, 30.0, 100.0, 60.0, 220, 40, 40, Py_False), nullptr},
        {"box outline", Function("WindowDrawRectangle"),
         Py_BuildValue("(Oiiii(iii)O)", window, 20, 30, 100, 60, 220, 40, 40, Py_True), nullptr},
        {"line, pen size", Function("WindowDrawLine"),
         Py_BuildValue("(Oiiii(iii))", window, 10, 20, 110, 20, 220, 40, 40),
         Py_BuildValue("{s:i}", "pensize", 2)},
        {"line, fractions", Function("WindowDrawLine"),
         Py_BuildValue("(Offff(iii))", window, 10.5, 20.0, 110.25, 27.0, 220, 40, 40), nullptr},
        {"line, fractional pen size and opacity", Function("WindowDrawLine"),
         Py_BuildValue("(Oiiii(iii))", window, 10, 20, 110, 20, 220, 40, 40),
         Py_BuildValue("{s:f,s:i}", "pensize", 2.5, "opacity", 128)},
        {"line to", Function("WindowDrawLineTo"), Py_BuildValue("(Oii(iii))", window, 50, 60, 220, 40, 40),
         nullptr},
        {"pixel", Function("WindowDrawPixel"), Py_BuildValue("(Oii(iii))", window, 50, 60, 220, 40, 40),
         nullptr},
    };
    for (const Call& call : calls) {
        ASSERT_NE(call.function, nullptr) << call.name;
        ASSERT_NE(call.args, nullptr) << call.name;
        EXPECT_EQ(AllocationsOf(call), 0) << call.name;
    }
}

// A look-up that names the object found last is answered without the registry's walk; once the
// toolkit deletes that object, the same id must resolve as a deleted object's id does, never to
// the object.
TEST(ObjectLookup, TheIdOfADeletedObjectNeverReachesItAgain) {
    int first = 1, second = 2;
    auto firstAlive = std::make_shared<std::atomic<bool>>(true);
    auto secondAlive = std::make_shared<std::atomic<bool>>(true);
    const int button = static_cast<int>(Corv::ObjectKind::Button);
    const int firstId = Corv::RegisterScriptControl(button, &first, nullptr, false, firstAlive);
    const int secondId = Corv::RegisterScriptControl(button, &second, nullptr, false, secondAlive);
    PyObject* firstKey = PyLong_FromLong(firstId);
    PyObject* secondKey = PyLong_FromLong(secondId);
    const auto lookUp = [&](PyObject* key, int kind = static_cast<int>(Corv::ObjectKind::Button)) {
        PyObject* type = nullptr;
        void* found = Corv::Utils::GetScriptControl(key, kind, &type);
        if (type != nullptr) PyErr_Clear();
        return found;
    };
    for (int round = 0; round < 2; ++round) {  // the same id twice, then the other, then back
        EXPECT_EQ(lookUp(firstKey), &first);
        EXPECT_EQ(lookUp(firstKey), &first);
        EXPECT_EQ(lookUp(secondKey), &second);
    }
    EXPECT_EQ(lookUp(secondKey, static_cast<int>(Corv::ObjectKind::Slider)), nullptr);  // another kind
    EXPECT_EQ(lookUp(firstKey), &first);
    // The calls' inline check of the entry found last answers for it, and stops once it is deleted.
    const Corv::RegistryHit& last = Corv::t_callThread.lastFound;
    EXPECT_EQ(Corv::Utils::LastFoundObject(firstKey, button, last), &first);
    EXPECT_EQ(Corv::Utils::LastFoundObject(secondKey, button, last), nullptr);
    firstAlive->store(false);
    EXPECT_EQ(Corv::Utils::LastFoundObject(firstKey, button, last), nullptr);
    EXPECT_EQ(lookUp(firstKey), nullptr);  // a deleted button: an entry without object
    EXPECT_EQ(lookUp(secondKey), &second);
    EXPECT_EQ(lookUp(firstKey), nullptr);
    Py_DECREF(firstKey);
    Py_DECREF(secondKey);
}

}  // namespace
}  // namespace CorvTest
