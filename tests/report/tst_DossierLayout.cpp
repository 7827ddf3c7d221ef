#include "DossierLayout.h"
#include "DossierPdf.h"
#include "SampleDossier.h"
#include "TextBox.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class tst_DossierLayout : public QObject {
    Q_OBJECT
private slots:
    void writesPdf();
};

void tst_DossierLayout::writesPdf()
{
    const Dossier d = sampleDossier(60, QString());
    QString error;
    QVERIFY2(DossierPdf::write(d, QStringLiteral("/tmp/report-sample.pdf"), &error), qPrintable(error));
}

QTEST_MAIN(tst_DossierLayout)
#include "tst_DossierLayout.moc"
