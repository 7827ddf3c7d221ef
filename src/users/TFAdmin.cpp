#include "users/TFAdmin.h"

#include "controls/DBCheckBox.h"
#include "controls/DBNavigator.h"
#include "controls/DataGrid.h"
#include "data/Fields.h"
#include "data/Rights.h"
#include "data/TDM1.h"
#include "users/UserAdministration.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Swallows the mouse press that is being delivered to a control, then goes.
// When a click moves the focus out of the accounts grid and so drops the new
// empty row, the account that becomes current is one the click was not aimed
// at: the click must not tick a right of it, reset its password or clear its log.
class SwallowsPress : public QObject {
public:
    explicit SwallowsPress(QWidget* control)
        : QObject(control)
    {
        control->installEventFilter(this);
        // The focus moves while the press is delivered; once it is, this goes.
        deleteLater();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    }
};

} // namespace

TFAdmin::TFAdmin(TDM1& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FAdmin"));
    setWindowTitle(QStringLiteral("User administration"));

    ui.DBGrid1 = new DataGrid(dm.TAdmin, {{QStringLiteral("Username"), Fields::Administracija::KorisnikX, 200}}, this);
    ui.DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui.DBGrid1->setRowMarker(true);
    ui.DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // A new account row left without any value is dropped when the focus
    // leaves the grid for another control of this window. The grid's own cell
    // editor is part of the grid: typing the new name must not drop the row.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inGrid = [this](QWidget* w) { return w && (w == ui.DBGrid1 || ui.DBGrid1->isAncestorOf(w)); };
        if (inGrid(old) && !inGrid(now) && now && now->window() == this && dropEmptyNewRow()
            && actsOnCurrentAccount(now))
            new SwallowsPress(now);
    });

    ui.DBNavigator1 = new DBNavigator(
        dm.TAdmin, DBNavigator::Insert | DBNavigator::Delete | DBNavigator::Post | DBNavigator::Cancel, this);
    ui.DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    ui.Button1 = new QPushButton(QStringLiteral("Reset password"), this);
    ui.Button1->setObjectName(QStringLiteral("Button1"));
    ui.Button1->setAutoDefault(false);

    auto box = [&](QWidget* panel, const Right& right) {
        auto* check =
            new DBCheckBox(dm.TAdmin, QString::fromLatin1(right.field), QString::fromLatin1(right.caption), panel);
        check->setObjectName(QStringLiteral("C") + QString::fromLatin1(right.field));
        m_rights.insert(QString::fromLatin1(right.field), check);
        return check;
    };
    auto shownIn = [](Right::Panel panel) {
        QList<const Right*> shown;
        for (const Right& right : Rights::all)
            if (right.panel == panel)
                shown << &right;
        return shown;
    };

    auto* readWrite = new QGroupBox(QStringLiteral("Access privileges (read/write)"), this);
    auto* rwColumn = new QVBoxLayout(readWrite);
    for (const Right* right : shownIn(Right::Panel::ReadWrite))
        rwColumn->addWidget(box(readWrite, *right));
    DBCheckBox* adminBox = m_rights.value(QString::fromLatin1(Rights::all[Rights::VozniAdmin].field));
    QFont bold = adminBox->font();
    bold.setBold(true);
    adminBox->setFont(bold);

    // Two columns filled top to bottom; the boxes are made row by row, so the
    // focus moves across a row before it moves down.
    auto* search = new QGroupBox(QStringLiteral("Access privileges (search)"), this);
    auto* searchGrid = new QGridLayout(search);
    const QList<const Right*> searchRights = shownIn(Right::Panel::Search);
    const int searchRows = int(searchRights.size() + 1) / 2;
    for (int row = 0; row < searchRows; ++row)
        for (int column = 0; column < 2; ++column)
            if (const int i = column * searchRows + row; i < searchRights.size())
                searchGrid->addWidget(box(search, *searchRights[i]), row, column);

    auto* warnings = new QGroupBox(QStringLiteral("Access privileges (warnings)"), this);
    auto* warnColumn = new QVBoxLayout(warnings);
    for (const Right* right : shownIn(Right::Panel::Warnings))
        warnColumn->addWidget(box(warnings, *right));

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    ui.DBGrid2 = new DataGrid(
        dm.TAdminLog,
        {{QStringLiteral("Login date & time"), Fields::AdminLog::Datum, 140, left, true, {}, {}, {}},
         {QStringLiteral("Computer name"), Fields::AdminLog::Racunalo, 120, Qt::AlignCenter, true, {}, {}, {}},
         {QStringLiteral("IP address"), Fields::AdminLog::IP, 110, left, true, {}, {}, {}}},
        this);
    ui.DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    ui.DBGrid2->setReadOnly(true);
    ui.DBGrid2->setWholeRowSelection(true);
    ui.DBGrid2->setRowMarker(true);
    ui.DBGrid2->horizontalHeader()->setStretchLastSection(true);
    ui.BitBtn2 = new QPushButton(QStringLiteral("&Delete all"), this);
    ui.BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    ui.BitBtn2->setAutoDefault(false);

    ui.Note = new QLabel(QStringLiteral("Note: New users don't have a starting password."), this);
    ui.Note->setObjectName(QStringLiteral("Note"));
    ui.BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    ui.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    ui.BitBtn1->setDefault(true);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(ui.DBGrid1, 1);
    auto* underGrid = new QHBoxLayout;
    underGrid->addWidget(ui.DBNavigator1);
    underGrid->addStretch(1);
    underGrid->addWidget(ui.Button1);
    leftColumn->addLayout(underGrid);
    leftColumn->addWidget(readWrite);
    leftColumn->addWidget(search);
    leftColumn->addWidget(warnings);

    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(ui.DBGrid2, 1);
    auto* underLog = new QHBoxLayout;
    underLog->addStretch(1);
    underLog->addWidget(ui.BitBtn2);
    rightColumn->addLayout(underLog);

    auto* columns = new QHBoxLayout;
    columns->addLayout(leftColumn, 0);
    columns->addLayout(rightColumn, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ui.Note, 1);
    bottom->addWidget(ui.BitBtn1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addLayout(bottom);

    connect(ui.Button1, &QPushButton::clicked, this, &TFAdmin::Button1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &TFAdmin::BitBtn2Click);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &TFAdmin::BitBtn1Click);
    setFixedSize(sizeHint().expandedTo(QSize(780, 560)));
}

void TFAdmin::Button1Click() { UserAdministration::ResetPassword(m_dm); }

void TFAdmin::BitBtn2Click() { UserAdministration::DeleteAllLoginRecords(m_dm); }

void TFAdmin::BitBtn1Click()
{
    UserAdministration::ApplyAccounts(m_dm);
    accept();
}

TFAdmin::~TFAdmin()
{
    // QWidget's destructor destroys the grid after this object stopped being a
    // TFAdmin; the focus leaving the grid then must not reach the handler.
    disconnect(m_focusWatch);
}

bool TFAdmin::dropEmptyNewRow()
{
    Dataset& accounts = m_dm.TAdmin;
    if (accounts.state() != Dataset::State::Insert || accounts.isModified())
        return false;
    accounts.cancel();
    return true;
}

bool TFAdmin::actsOnCurrentAccount(QWidget* control) const
{
    for (DBCheckBox* box : m_rights)
        if (control == box)
            return true;
    return control == ui.Button1 || control == ui.BitBtn2;
}
