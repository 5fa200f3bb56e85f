// The application object: no exception crosses the event loop, the program's handler gets it;
// the application's current hint; the GUI programs' message sink for core code.
#pragma once
#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace ui {

// Receives each exception that a handler lets escape, with the object the event was for.
using ExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;

class TApplication : public QApplication {
    Q_OBJECT
public:
    // Every program starts here; the start also makes a write past the file-size limit fail
    // (SIGXFSZ ignored) rather than end the program.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The running application object when it is a TApplication, else nullptr.
    static TApplication* Instance();

    // Delivers every event inside a catch: an exception goes to HandleException and the
    // event loop goes on. Handlers that Qt calls from a signal or a queued call are caught
    // before they get here (GuardedCall.h); this is the backstop for the event handlers.
    bool notify(QObject* receiver, QEvent* event) override;

    // The program's handler (OnException); an empty function restores the default, which
    // shows the exception in an error box.
    void SetOnException(ExceptionHandler handler);
    // Hands an exception to the program's handler. Never throws.
    void HandleException(QObject* sender, const std::exception& e);

    // The application's current hint: set from the status tips of the controls and menu
    // entries under the mouse; HintChanged (OnHint) tells every change.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);

signals:
    void HintChanged();

private:
    ExceptionHandler onException_;
    std::string hint_;
};

// The caption of plain boxes and exception boxes: the application's display name.
std::string ApplicationTitle();

// What an exception box shows: the message, or the class name when the message is empty.
std::string ExceptionText(const std::exception& e);

// The default exception box: the text of ExceptionText, error icon, "OK", the application's
// title as caption, through the dialogs interface.
void ShowExceptionBox(const std::exception& e);

// Makes rtl::ShowMessageBox show a real box through the dialogs interface; an empty caption
// becomes the application's title.
void InstallDialogMessageSink();

} // namespace ui
