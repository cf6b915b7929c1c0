#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Application.h"
#include "Unit1.h"

namespace {

// Qt aborts when it finds no display; say so in one line and fail instead.
bool HaveDisplay() {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// When the application object cannot start, Qt first says why ("could not
// connect to display :1"), then aborts with a long fatal message: print the why.
QString startupComplaint;

void QuitOnStartupFailure(QtMsgType type, const QMessageLogContext &, const QString &message) {
    const QString line = message.section('\n', 0, 0);
    if (startupComplaint.isEmpty() || (line.contains("display") && !startupComplaint.contains("display"))) {
        startupComplaint = line;
    }
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "norvessa: %s\n", qPrintable(startupComplaint));
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char *argv[]) {
    if (!HaveDisplay()) {
        std::fputs("norvessa: no display to open the window on (DISPLAY is not set)\n", stderr);
        return EXIT_FAILURE;
    }
    const QtMessageHandler qtHandler = qInstallMessageHandler(QuitOnStartupFailure);
    Application application(argc, argv);
    qInstallMessageHandler(qtHandler);
    startupComplaint.clear();

    // Destroyed before the application object, once the loop has returned.
    const auto window = std::make_unique<TForm1>();
    Form1 = window.get();
    Form1->show();
    const int status = application.exec();
    Form1 = nullptr;
    return status;
}
