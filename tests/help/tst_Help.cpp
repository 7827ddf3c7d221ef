/*
 * Checks the two Help menu commands against recording test ports. The manual is handed to the
 * desktop by its bare file name, with no message shown. The About command shows one modal window,
 * the same one on every call, and its link opens the product's web address.
 */
#include "controls/LinkLabel.h"
#include "controls/ProductInfo.h"
#include "help/HelpCommands.h"
#include "help/TFAbout.h"
#include "support/TestPorts.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class tst_Help : public QObject {
    Q_OBJECT
private slots:
    void manualOpensByItsBareName()
    {
        TestPorts ports;
        HelpCommands commands(ports.ports(), nullptr);
        commands.EULA1Click();
        QCOMPARE(ports.desktop.documents, QStringList{QStringLiteral("Motrino.html")});
        QVERIFY(ports.messages.shown.isEmpty());
    }

    void aboutShowsTheSameWindowEachTime()
    {
        TestPorts ports;
        HelpCommands commands(ports.ports(), nullptr);
        QList<TFAbout*> seen;
        for (int i = 0; i < 2; ++i) {
            // Queued before the modal call, so it runs inside that dialog's event loop, where it
            // can inspect and close the window; without the click on GBO the call below would not
            // return.
            QTimer::singleShot(0, [&] {
                auto* window = qobject_cast<TFAbout*>(QApplication::activeModalWidget());
                seen << window;
                if (!window)
                    return;
                QCOMPARE(window->windowTitle(), QStringLiteral("About"));
                QCOMPARE(window->size(), QSize(591, 299));
                QCOMPARE(window->ui.Label1->text(), ProductInfo::WebAddress);
                QTest::mouseClick(window->ui.Label1, Qt::LeftButton);
                window->ui.GBO->click();
            });
            commands.Oprogramu2Click();
        }
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.first() != nullptr);
        QCOMPARE(seen.first(), seen.last());
        QCOMPARE(ports.desktop.addresses, QStringList(2, ProductInfo::WebAddress));
    }
};

QTEST_MAIN(tst_Help)
#include "tst_Help.moc"
