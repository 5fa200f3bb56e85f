/*
 * Joins the application object to the rest of the program. notify delivers each event inside a try
 * and hands any escaping exception to HandleException, which runs the program's handler or the
 * default error box. Status tip events passing through notify update the hint and emit
 * HintChanged. InstallDialogMessageSink routes core code's message requests to the dialogs
 * interface, translating the flag bits into buttons and an icon.
 */
#include "platform/ui/Application.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MessageSink.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtText.h"

#include <QEvent>
#include <QStatusTipEvent>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace ui {

namespace {

std::string DemangledName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a buffer allocated with malloc, so std::free releases it. When
    // demangling fails, status is nonzero and the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // A write past the user's file-size limit (ulimit -f) fails with an error the writer
    // reports, instead of ending the program with its work unsaved: every program's writers
    // replace files only once they are complete, so a failed write loses nothing.
    std::signal(SIGXFSZ, SIG_IGN);
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance()
{
    // qobject_cast gives nullptr when no application exists or the instance is a plain
    // QApplication.
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // The hint is set before delivery, so it stays changed even if delivering the event
        // throws.
        if (event->type() == QEvent::StatusTip)
            SetHint(StdStr(static_cast<QStatusTipEvent*>(event)->tip()));
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(receiver, e);
    } catch (...) {
        // A non-standard exception is reported as a runtime_error with fixed text, because the
        // handler only takes std::exception.
        HandleException(receiver, std::runtime_error("Unknown exception"));
    }
    // Reached only after an exception, so the event counts as not handled.
    return false;
}

void TApplication::SetOnException(ExceptionHandler handler)
{
    onException_ = std::move(handler);
}

void TApplication::HandleException(QObject* sender, const std::exception& e)
{
    try {
        // Both the handler and the box run inside this try, which keeps HandleException from
        // throwing back into notify.
        if (onException_) onException_(sender, e);
        else ShowExceptionBox(e);
    } catch (const std::exception& inner) {
        // The handler itself failed: nothing is left to show it, so it goes to standard error.
        std::fprintf(stderr, "%s\n%s\n", ExceptionText(e).c_str(), ExceptionText(inner).c_str());
    } catch (...) {
        // Here the second failure carries no text, so only the original message is printed.
        std::fprintf(stderr, "%s\n", ExceptionText(e).c_str());
    }
}

void TApplication::SetHint(const std::string& hint)
{
    // An unchanged hint returns early, so HintChanged fires only on a real change.
    if (hint == hint_) return;
    hint_ = hint;
    emit HintChanged();
}

std::string ApplicationTitle()
{
    return StdStr(QGuiApplication::applicationDisplayName());
}

std::string ExceptionText(const std::exception& e)
{
    std::string text = e.what() ? e.what() : "";
    // An empty message falls back to the rtl class name, and failing that to the demangled C++
    // type name.
    if (!text.empty()) return text;
    if (auto* rtlError = dynamic_cast<const rtl::Exception*>(&e)) return rtlError->ClassName();
    return DemangledName(typeid(e));
}

void ShowExceptionBox(const std::exception& e)
{
    Dialogs().MessageBox(ExceptionText(e), ApplicationTitle(), BoxIcon::Error, BoxButtons::OK);
}

void InstallDialogMessageSink()
{
    rtl::SetMessageSink([](const std::string& text, const std::string& caption, unsigned flags) {
        BoxButtons buttons = BoxButtons::OK;
        // The low four bits choose the buttons and the next four the icon. Values not listed give
        // OK and no icon.
        switch (flags & 0x0F) {
        case rtl::mbOKCancel: buttons = BoxButtons::OKCancel; break;
        case rtl::mbYesNoCancel: buttons = BoxButtons::YesNoCancel; break;
        case rtl::mbYesNo: buttons = BoxButtons::YesNo; break;
        default: break;
        }
        BoxIcon icon = BoxIcon::None;
        switch (flags & 0xF0) {
        case rtl::mbIconError: icon = BoxIcon::Error; break;
        case rtl::mbIconQuestion: icon = BoxIcon::Question; break;
        case rtl::mbIconWarning: icon = BoxIcon::Warning; break;
        case rtl::mbIconInformation: icon = BoxIcon::Information; break;
        default: break;
        }
        // The sink returns the box's own result to the core code that asked.
        return Dialogs().MessageBox(text, caption.empty() ? ApplicationTitle() : caption, icon, buttons);
    });
}

} // namespace ui
