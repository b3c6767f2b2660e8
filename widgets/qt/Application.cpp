#include "Native.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace {

TApplication theApplication;
char16_t separator = u'.';

void ReadDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    separator = point.size() == 1 ? point.at(0).unicode() : u'.';
}

// Re-reads the regional settings whenever the system announces a change of locale.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange)
            ReadDecimalSeparator();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TApplication* Application = &theApplication;

void TApplication::Initialize(int& argc, char** argv) {
    if (!qApp)
        new QApplication(argc, argv); // lives as long as the process
    qApp->installEventFilter(new LocaleWatcher(qApp));
    ReadDecimalSeparator();
    title_ =
        TitleFromProgramPath(FromQt(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    // The desktop groups the window under the installed entry named after the program (its
    // WM_CLASS and, on Wayland, its app id); no display name, which Qt would add to the title.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCoreApplication::setApplicationName(program);
    QGuiApplication::setDesktopFileName(program);
}

void TApplication::AdoptMainForm(TForm* form) {
    mainForm_.reset(form);
}

int TApplication::Run() {
    if (mainForm_)
        mainForm_->Show();
    const int code = QApplication::exec();
    mainForm_.reset();
    return code;
}

char16_t DecimalSeparator() {
    return separator;
}

void ShellOpen(std::u16string_view address) {
    QDesktopServices::openUrl(QUrl(ToQt(address)));
}
