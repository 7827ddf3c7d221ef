#include "ui/QtMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QtTest>

// The message boxes as the user meets them: the text is copied with Ctrl+C,
// and the keys that close a box give the cautious answer.
class tst_QtMessages : public QObject {
    Q_OBJECT

    // Presses the keys in the next box that opens, once it is active.
    static void pressInNextBox(QList<QKeyCombination> keys)
    {
        QTimer::singleShot(0, [keys] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowActive(box));
            for (QKeyCombination key : keys)
                QTest::keyClick(box, key.key(), key.keyboardModifiers());
        });
    }

private slots:
    // Neither Esc nor Enter on the default button answers yes: the cautious answer is the default.
    void questionsCopyTheirTextAndDefaultToNo_data()
    {
        QTest::addColumn<bool>("okCancel");
        QTest::addColumn<int>("closingKey");
        QTest::newRow("OK/Cancel, Esc") << true << int(Qt::Key_Escape);
        QTest::newRow("OK/Cancel, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("Yes/No, Esc") << false << int(Qt::Key_Escape);
        QTest::newRow("Yes/No, Enter") << false << int(Qt::Key_Return);
    }
    void questionsCopyTheirTextAndDefaultToNo()
    {
        QFETCH(bool, okCancel);
        QFETCH(int, closingKey);
        QtMessages messages;
        QApplication::clipboard()->clear();
        pressInNextBox({Qt::ControlModifier | Qt::Key_C, QKeyCombination(Qt::Key(closingKey))});
        const bool answer = okCancel ? messages.askOkCancel(QStringLiteral("Delete record?"), QStringLiteral("Confirm"))
                                     : messages.confirm(QStringLiteral("Delete record?"), QStringLiteral("Confirm"));
        QVERIFY(!answer);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Delete record?"));
    }
};

QTEST_MAIN(tst_QtMessages)
#include "tst_QtMessages.moc"
