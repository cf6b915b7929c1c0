// The floor of the window's start-up: a window of the same size and title that
// does nothing else or, built with DRAW_IN_BOTH_FONTS, also loads the window's
// two fonts and draws a line in each.

#include <QApplication>
#include <QPainter>
#include <QWidget>

class Window : public QWidget {
public:
    Window() {
        setWindowTitle("Norvessa");
        setFixedSize(397, 478);
    }

protected:
    void paintEvent(QPaintEvent *) override {
#ifdef DRAW_IN_BOTH_FONTS
        QPainter painter(this);
        QFont ming;  // the stand-ins for 新細明體 and 標楷體 that the window finds here
        ming.setFamilies({"新細明體", "PMingLiU", "AR PL UMing TW"});
        ming.setPixelSize(16);
        painter.setFont(ming);
        painter.drawText(10, 30, "格局分析 天格：5 (土)");
        QFont kai;
        kai.setFamilies({"標楷體", "DFKai-SB", "AR PL UKai TW"});
        kai.setPixelSize(24);
        painter.setFont(kai);
        painter.drawText(10, 70, "王小明");
#endif
    }
};

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    Window window;
    window.show();
    return application.exec();
}
