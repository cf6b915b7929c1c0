// An error that escapes a handler is shown in an error box, and the window goes on.

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "Application.h"
#include "Controls.h"
#include "Unit1.h"

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void anErrorInAHandlerIsShownAndTheWindowGoesOn() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        connect(form.Button2, &QPushButton::clicked, &form,
                [] { throw std::runtime_error("something went wrong"); });
        QString title, text;
        // Fires in the error box's own loop, once the box is shown.
        QTimer answer;
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        answer.start(0);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(title, "Norvessa");
        QCOMPARE(text, "something went wrong");
        // Re-enter ran to its end before the error, and the window still answers.
        QVERIFY(form.Edit1->text().isEmpty());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Label16->text(), "說明：【簡易解說】-僅供參考！");
    }
};

int main(int argc, char **argv) {
    Application application(argc, argv);
    ErrorBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorBoxTest.moc"
