// The floor of the window's start-up: a window of the same size and title that
// does nothing else or, built with DRAW_IN_BOTH_FONTS, also loads the window's
// two fonts before it is shown, as the window does to size its labels, and
// draws a line in each.

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

class Window : public QWidget {
public:
    Window() {
        setWindowTitle("Norvessa");
        setFixedSize(397, 478);
#ifdef DRAW_IN_BOTH_FONTS
        // The stand-ins for 新細明體 and 標楷體 that the window finds here.
        ming_.setFamilies({"新細明體", "PMingLiU", "AR PL UMing TW"});
        ming_.setPixelSize(16);
        kai_.setFamilies({"標楷體", "DFKai-SB", "AR PL UKai TW"});
        kai_.setPixelSize(24);
        QFontMetrics(ming_).boundingRect(kMingLine);
        QFontMetrics(kai_).boundingRect(kKaiLine);
#endif
    }

protected:
    void paintEvent(QPaintEvent *) override {
#ifdef DRAW_IN_BOTH_FONTS
        QPainter painter(this);
        painter.setFont(ming_);
        painter.drawText(10, 30, kMingLine);
        painter.setFont(kai_);
        painter.drawText(10, 70, kKaiLine);
#endif
    }

private:
    const QString kMingLine = "格局分析 天格：5 (土)";
    const QString kKaiLine = "王小明";
    QFont ming_, kai_;
};

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    Window window;
    window.show();
    return application.exec();
}
