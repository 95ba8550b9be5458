/*
 * Holds the failure side of a Python call, while the successful path stays inline in the header. A
 * failure arrives as a usage error raised on the spot, as a CCallFailure given to Thrown, or as
 * another C++ exception sorted by CaughtException. FinishFailed then makes sure that the null
 * result leaves with an exception set. The static functions find their frame through the thread's
 * innermost pointer, so readers need not be passed one.
 */
#include "python/module/CallFrame.h"

#include <cxxabi.h>

#include <exception>
#include <new>

#include "python/module/CallFailure.h"
#include "python/module/DebugOutput.h"
#include "python/module/ModuleState.h"

namespace Corv {

constinit thread_local CallThread t_callThread;

// Runs from the destructor when a kept exception was not raised by Finish. Value and trace may be
// null even when the type is not.
void CCallFrame::ReleaseKept() {
    Py_XDECREF(m_keptType);
    Py_XDECREF(m_keptValue);
    Py_XDECREF(m_keptTrace);
}

void FailCall(PyObject* kind, int32_t level, const char* text) {
    Report(level, "%s", text);
    throw CCallFailure(kind, text);
}

// For a call named Draw with usage "(x)" the text ends in "Need Draw(x)".
PyObject* CCallFrame::ParseFailure(const char* usage) {
    std::string text = m_name;
    text += "() - Parse returned fail. --> Need ";
    text += m_name;
    text += usage != nullptr ? usage : "";
    return ParseFailureText(text.c_str());
}

PyObject* CCallFrame::ParseFailureText(const char* text) {
    PyErr_SetString(PyExc_LookupError, text);
    Report(kDebugFatal, "%s", text);
    // If an exception was kept earlier, Finish raises that one in place of the error just set.
    return Finish(nullptr);
}

PyObject* CCallFrame::TooFewArguments(const char* usage) {
    std::string text = "Not Enough Parameters. Pycorv::";
    text += m_name;
    text += usage != nullptr ? usage : "";
    text += ".";
    return TooFewArgumentsText(text.c_str());
}

PyObject* CCallFrame::TooFewArgumentsText(const char* text) {
    PyErr_SetString(PyExc_AttributeError, text);
    Report(kDebugFatal, "%s", text);
    return Finish(nullptr);
}

void CCallFrame::Thrown(const CCallFailure& failure) {
    // A failure without a kind leaves a type stored earlier by a lookup in place.
    if (failure.Kind() != nullptr) m_exceptionType = failure.Kind();
    m_thrown = true;
    m_errorText = failure.Text();
    if (m_exceptionType != nullptr && !PyErr_Occurred())
        PyErr_SetString(m_exceptionType, m_errorText->c_str());
}

void CCallFrame::Fail(PyObject* type, const char* text) {
    m_exceptionType = type;
    m_thrown = true;
    std::string& errorText = m_errorText.emplace(m_name);
    errorText += "(): ";
    errorText += text;
    if (!PyErr_Occurred()) PyErr_SetString(type, errorText.c_str());
}

void CCallFrame::CaughtException() {
    // Rethrows the exception being handled to sort it by type. Outside a catch block this would
    // end the process.
    try {
        throw;
    } catch (abi::__forced_unwind&) {
        throw;  // the thread is being ended: never swallowed
    } catch (const std::bad_alloc&) {
        // Must precede the std::exception handler, which would also match bad_alloc.
        Fail(PyExc_MemoryError, "out of memory");
    } catch (const std::exception& error) {
        Fail(m_exceptionType != nullptr ? m_exceptionType : PyExc_RuntimeError, error.what());
    } catch (...) {
        Fail(m_exceptionType != nullptr ? m_exceptionType : PyExc_RuntimeError, "unexpected internal error");
    }
}

PyObject* CCallFrame::FinishFailed(PyObject* result) {
    if (m_keptType != nullptr) {
        Py_XDECREF(result);
        PyErr_Restore(m_keptType, m_keptValue, m_keptTrace);
        // PyErr_Restore took over the three references, so they are cleared to keep the destructor
        // from releasing them again.
        m_keptType = m_keptValue = m_keptTrace = nullptr;
        return nullptr;
    }
    // Finish hands only a null result here when nothing is kept.
    if (!PyErr_Occurred()) {
        PyObject* type = m_exceptionType != nullptr ? m_exceptionType : PyExc_AttributeError;
        if (m_thrown && m_errorText.has_value() && !m_errorText->empty())
            PyErr_SetString(type, m_errorText->c_str());
        else
            PyErr_Format(type, "%s() failed without a message", m_name);
    }
    return nullptr;
}

void CCallFrame::KeepPendingError() {
    CCallFrame* frame = t_callThread.innermost;
    if (frame == nullptr || !PyErr_Occurred()) return;
    if (frame->m_keptType != nullptr) {
        PyErr_Clear();
        return;
    }
    // Fetching also clears the pending exception and makes the frame owner of the references.
    PyErr_Fetch(&frame->m_keptType, &frame->m_keptValue, &frame->m_keptTrace);
}

void CCallFrame::StopAtFailedRead() {
    CCallFrame* frame = t_callThread.innermost;
    if (frame == nullptr) return;
    KeepPendingError();
    if (frame->m_inBody) throw CCallFailure(nullptr, "");
}

}  // namespace Corv
