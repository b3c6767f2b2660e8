#include "Native.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <string_view>

#include <xcb/xcb.h>

namespace {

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

// Whether the user has named Qt's platform, in the environment or on the command line.
bool PlatformNamed(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--")) // Qt takes both -platform and --platform
            argument.remove_prefix(1);
        if (argument == "-platform")
            return true;
    }
    return false;
}

bool XServerReachable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reachable;
}

// On a Wayland session a window can neither stay above the others nor place itself, and Qt takes
// the Wayland platform when it is installed. Under XWayland a window can do both, so there the X11
// platform serves, unless the user has chosen; without an X server the window runs on Wayland
// itself (where its fixed size still holds). Null: leave the choice to Qt.
const char* SessionPlatform(int argc, char** argv) {
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (!wayland || PlatformNamed(argc, argv))
        return nullptr;
    return XServerReachable() ? "xcb" : "wayland";
}

} // namespace

void TApplication::Initialize(int& argc, char** argv) {
    if (!qApp) {
        const char* platform = SessionPlatform(argc, argv);
        if (platform)
            qputenv("QT_QPA_PLATFORM", platform);
        new QApplication(argc, argv); // lives as long as the process
        if (platform)                 // the browser the links start chooses its own
            qunsetenv("QT_QPA_PLATFORM");
    }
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

std::optional<int> PeerRunLoop() {
    return QApplication::exec();
}

char16_t DecimalSeparator() {
    return separator;
}

void ShellOpen(std::u16string_view address) {
    QDesktopServices::openUrl(QUrl(ToQt(address)));
}
