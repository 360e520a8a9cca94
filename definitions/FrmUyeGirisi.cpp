/*
 * Manages who lives in each unit of the signed-in building, using an overview grid of blocks and
 * units from ResidentStore, a panel for the chosen unit's member, and a list of the unit's former
 * members. Choosing a row (selectUnit) fills the panel and sets which commands are enabled. Yeni
 * and Düzenle set YeniMiDuzenlemeMi to mode 1 or 2 and unlock the fields, and save or moveOut then
 * writes through ResidentStore. Every write, whether it succeeds or the store reports the unit
 * changed meanwhile, ends in reload, which rebuilds the overview and chooses again the row being
 * worked on. m_selected indexes the model's rows and is -1 while nothing is chosen.
 */
#include "definitions/FrmUyeGirisi.h"

#include "domain/MailAddress.h"

#include "ui/conventions/DateField.h"
#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/ColourText.h"
#include "ui/conventions/EmptyResultCover.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/RowColourDelegate.h"
#include "ui/conventions/RowTableModel.h"
#include "db/Database.h"
#include "ui/conventions/PhoneField.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <utility>

using ResidentStore::Unit;

// The overview's rows as the grid shows them: eight columns; the rest of each row stays in
// the row's Unit for the member panel.
class UnitOverviewModel : public RowTableModel<Unit> {
public:
    // Columns in grid order. FormResize and kBaseWidths use the same indexes, so a new column also
    // needs a new width entry.
    enum Column { Blok, KapiNo, Kat, Tur, Oda, M2, OturanUye, MulkiyetSahibi, ColumnCount };

    // cellOf turns each Unit into its eight display cells.
    explicit UnitOverviewModel(QObject *parent) : RowTableModel<Unit>(ColumnCount, cellOf, parent) {}

    // Returns null for any row outside the model, including -1, so selectedUnit returns null while
    // nothing is chosen.
    const Unit *at(int row) const { return row >= 0 && row < rowCount() ? &rows()[row] : nullptr; }

private:
    static QVariant cellOf(const Unit &u, int column)
    {
        switch (column) {
        case Blok: return u.blockName;
        case KapiNo: return u.door;
        case Kat: return u.floor;
        case Tur: return u.usage;
        case Oda: return u.rooms;
        case M2: return u.m2;
        case OturanUye: return u.memberName;
        case MulkiyetSahibi: return u.ownerName;
        // Columns outside the enum show nothing.
        default: return QVariant();
        }
    }
};

namespace {

// Shown over the grid when the building has no units at all.
const QString kNoUnits = QStringLiteral("Daire tanımlamız yoktur. Öncelikle daire tanımlaması yapmanız gerekmektedir");

// Base widths of the eight columns; the grid's width beyond 618 pixels is shared among them.
constexpr int kBaseWidths[] = {40, 50, 65, 65, 55, 55, 150, 150};
// Example from FormResize: an 818-pixel grid gives (818 - 618) / 8 = 25 extra pixels per column,
// so Blok gets 65 and Oturan Üye gets 175.
constexpr int kBaseTotal = 618;

// Former-member columns. The two phone columns are loaded but hidden.
enum FormerColumn { FName, FIn, FOut, FTel, FTelII, FormerColumnCount };

void forceCase(QLineEdit *edit, bool upper)
{
    // Connected to textEdited, which fires only on typing, so the setText below does not trigger
    // it again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, upper](const QString &text) {
        // Plates are Turkish: "i" is "İ". E-mail addresses are not words: plain lower case.
        const QString wanted = upper ? QLocale(QLocale::Turkish).toUpper(text) : text.toLower();
        if (wanted == text)
            return;
        // setText moves the caret to the end; restoring its position lets the user keep typing in
        // the middle of the text.
        const int caret = edit->cursorPosition();
        edit->setText(wanted);
        edit->setCursorPosition(caret);
    });
}

GridColumn shown(const QString &title, int width, Qt::Alignment align)
{
    return {title, width, align, false, QString()};
}

GridColumn hiddenColumn()
{
    // Hidden columns get width -1 and no title, while their data stays in the model.
    return {QString(), -1, Qt::AlignLeft | Qt::AlignVCenter, true, QString()};
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    // Starts on the placeholder date, which save treats as no move-in date entered.
    QDateEdit *date = dateField(parent, name);
    date->setDate(ResidentStore::placeholderDate());
    return date;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength = 0, const QString &hint = QString())
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // A maxLength of 0 leaves the field's default limit in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (!hint.isEmpty())
        edit->setToolTip(hint);
    return edit;
}

QPushButton *command(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(32);
    // As on the blocks screen: a command with the focus is drawn as the default and Enter presses it.
    button->setAutoDefault(true);
    return button;
}

// A small coloured square for the legend.
QLabel *swatch(QWidget *parent, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(14, 14);
    // Without autoFillBackground, the palette's Window colour is not painted.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
    label->setFrameShape(QFrame::Box);
    return label;
}

} // namespace

TFrmUyeGirisi::TFrmUyeGirisi(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmUyeGirisi"));
    setWindowTitle(QStringLiteral("Tanımlama Ekranı (Blok/Daire/Üye Girişi-Çıkışı)"));
    resize(1100, 720);
    buildLayout();
    // FormCreate runs after buildLayout because it uses the widgets, and it goes through
    // runHandler like the other slots.
    runHandler(m_ctx.ui, [this] { FormCreate(); });
}

TFrmUyeGirisi::~TFrmUyeGirisi() = default;

void TFrmUyeGirisi::buildLayout()
{
    auto *layout = new QVBoxLayout(this);

    // Top: the overview, the legend and the selected unit.
    auto *top = new QHBoxLayout;
    auto *overviewBox = new QGroupBox(QStringLiteral("Blok ve Daireleriniz"), this);
    overviewBox->setObjectName(QStringLiteral("GroupBlokDaire"));
    auto *overviewLayout = new QVBoxLayout(overviewBox);
    Grid_blokdaire = rowGrid(overviewBox, "Grid_blokdaire");
    Grid_blokdaire->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_blokdaire->verticalHeader()->setDefaultSectionSize(22);
    Grid_blokdaire->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resizes of the grid itself are caught in eventFilter, which redistributes the column widths.
    Grid_blokdaire->installEventFilter(this);
    overviewLayout->addWidget(Grid_blokdaire);
    top->addWidget(overviewBox, 1);

    m_units = new UnitOverviewModel(this);
    m_colours = new RowColourDelegate(Grid_blokdaire);
    // Colour per row: grey when the owner lives there, red when nobody lives in the unit, and no
    // fill for a tenant or when Renkli Göster is off. ownerLivesHere is tested before occupancy.
    m_colours->setRowFill([this](const QModelIndex &index) {
        const Unit *u = m_units->at(index.row());
        if (!u || !CheckRenkli->isChecked())
            return QColor();
        if (u->ownerLivesHere)
            return passiveRowColour();
        if (!u->occupied())
            return QColor(Qt::red);
        return QColor();
    });
    Grid_blokdaire->setItemDelegate(m_colours);
    applyColumns(Grid_blokdaire, m_units,
                 {shown(QStringLiteral("Blok"), kBaseWidths[0], Qt::AlignCenter),
                  shown(QStringLiteral("Kapı No"), kBaseWidths[1], Qt::AlignCenter),
                  shown(QStringLiteral("Kat"), kBaseWidths[2], Qt::AlignCenter),
                  shown(QStringLiteral("Tür"), kBaseWidths[3], Qt::AlignCenter),
                  shown(QStringLiteral("Oda"), kBaseWidths[4], Qt::AlignCenter),
                  shown(QStringLiteral("M2"), kBaseWidths[5], Qt::AlignCenter),
                  shown(QStringLiteral("Oturan Üye"), kBaseWidths[6], Qt::AlignLeft | Qt::AlignVCenter),
                  shown(QStringLiteral("Mülkiyet Sahibi"), kBaseWidths[7], Qt::AlignLeft | Qt::AlignVCenter)});
    // Covers the grid when reload finds no units.
    m_noUnits = new EmptyResultCover(Grid_blokdaire, kNoUnits, QStringLiteral("LblDaireYok"));
    // Who has no e-mail address gets no mail: the list says who they are.
    LblEpostaYok = new QLabel(overviewBox);
    LblEpostaYok->setObjectName(QStringLiteral("LblEpostaYok"));
    LblEpostaYok->setWordWrap(true);
    overviewLayout->addWidget(LblEpostaYok);
    connect(Grid_blokdaire, &QTableView::clicked, this, &TFrmUyeGirisi::Grid_blokdaireCellClick);

    auto *side = new QVBoxLayout;
    auto *legend = new QGroupBox(QStringLiteral("Renk Bilgilendirme"), this);
    legend->setObjectName(QStringLiteral("GroupRenk"));
    auto *legendLayout = new QGridLayout(legend);
    // The legend rows match the row colours chosen by the fill above.
    const struct {
        QColor colour;
        QString text;
    } legendRows[] = {
        {passiveRowColour(), QStringLiteral("Gri        : Kiracı Yoktur. Mülkiyet Sahibi Oturuyor")},
        {QColor(Qt::red), QStringLiteral("Kırmızı  : Boşta Mülkiyet")},
        {QColor(Qt::white), QStringLiteral("Renksiz : Kiracı Oturuyor")},
    };
    int r = 0;
    for (const auto &row : legendRows) {
        legendLayout->addWidget(swatch(legend, row.colour), r, 0);
        legendLayout->addWidget(new QLabel(row.text, legend), r, 1);
        ++r;
    }
    CheckRenkli = new QCheckBox(QStringLiteral("Renkli Göster"), legend);
    CheckRenkli->setObjectName(QStringLiteral("CheckRenkli"));
    // Starts checked, so rows are coloured from the first load.
    CheckRenkli->setChecked(true);
    legendLayout->addWidget(CheckRenkli, r, 0, 1, 2);
    connect(CheckRenkli, &QCheckBox::clicked, this, &TFrmUyeGirisi::CheckRenkliClick);
    side->addWidget(legend);

    auto *chosen = new QGroupBox(QStringLiteral("Seçili Mülkiyet Bilgisi"), this);
    chosen->setObjectName(QStringLiteral("GroupSeciliMulkiyet"));
    auto *chosenLayout = new QGridLayout(chosen);
    EBlok = lineEdit(chosen, "EBlok");
    EKapino = lineEdit(chosen, "EKapino");
    // Whether this field can be edited is set in FormCreate from the building's heating type.
    E_dairenin_lpg_tesisat = lineEdit(chosen, "E_dairenin_lpg_tesisat", 25, QStringLiteral("Isı Pay Ölçer Cihaz Seri No"));
    eblokid = lineEdit(chosen, "eblokid");
    ekapinosira = lineEdit(chosen, "ekapinosira");
    // These hidden fields carry the chosen row's block id and unit id for selectedUnitKey.
    eblokid->hide();
    ekapinosira->hide();
    // Block and door are for display only; they change when another row is chosen.
    EBlok->setEnabled(false);
    EKapino->setEnabled(false);
    chosenLayout->addWidget(new QLabel(QStringLiteral("Blok"), chosen), 0, 0);
    chosenLayout->addWidget(EBlok, 0, 1);
    chosenLayout->addWidget(new QLabel(QStringLiteral("Kapı No"), chosen), 1, 0);
    chosenLayout->addWidget(EKapino, 1, 1);
    chosenLayout->addWidget(new QLabel(QStringLiteral("Kalorimetre Cihaz No"), chosen), 2, 0);
    chosenLayout->addWidget(E_dairenin_lpg_tesisat, 2, 1);
    side->addWidget(chosen);
    side->addStretch(1);
    top->addLayout(side);
    layout->addLayout(top, 3);

    // The commands.
    auto *buttons = new QHBoxLayout;
    BtnYeni = command(this, "BtnYeni", QStringLiteral("Yeni Üye Girişi"));
    BtnDuzenle = command(this, "BtnDuzenle", QStringLiteral("Düzenle"));
    BtnUyeKaydet = command(this, "BtnUyeKaydet", QStringLiteral("Kaydet"));
    BtnVazgec = command(this, "BtnVazgec", QStringLiteral("Vazgeç"));
    BtnUyeSil = command(this, "BtnUyeSil", QStringLiteral("Kaydı Sil"));
    BtnBlokDaireYenile = command(this, "BtnBlokDaireYenile", QStringLiteral("Yenile"));
    // Hidden and left out of the button row, though a click still reloads.
    BtnBlokDaireYenile->hide();
    for (QPushButton *b : {BtnYeni, BtnDuzenle, BtnUyeKaydet, BtnVazgec, BtnUyeSil})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(BtnYeni, &QPushButton::clicked, this, &TFrmUyeGirisi::BtnYeniClick);
    connect(BtnDuzenle, &QPushButton::clicked, this, &TFrmUyeGirisi::BtnDuzenleClick);
    connect(BtnUyeKaydet, &QPushButton::clicked, this, &TFrmUyeGirisi::BtnUyeKaydetClick);
    connect(BtnVazgec, &QPushButton::clicked, this, &TFrmUyeGirisi::BtnVazgecClick);
    connect(BtnUyeSil, &QPushButton::clicked, this, &TFrmUyeGirisi::BtnUyeSilClick);
    connect(BtnBlokDaireYenile, &QPushButton::clicked, this, &TFrmUyeGirisi::BtnBlokDaireYenileClick);

    // Bottom: the member panel and the former members. Created in tab order.
    auto *bottom = new QHBoxLayout;
    auto *memberBox = new QGroupBox(QStringLiteral("Oturan Üyenin; "), this);
    memberBox->setObjectName(QStringLiteral("GroupOturanUye"));
    auto *form = new QGridLayout(memberBox);
    // Hidden: holds the member id that updateMember and moveOut receive.
    E_KiraciID = lineEdit(memberBox, "E_KiraciID");
    E_KiraciID->hide();
    E_KiracininAdiSoyadi = lineEdit(memberBox, "E_KiracininAdiSoyadi", 150, QStringLiteral("Kiracinin Adi Soyadi"));
    E_KiraciTC = digitsField(memberBox, "E_KiraciTC", 11);
    E_KiraciTC->setToolTip(QStringLiteral("TC kimlik No"));
    E_KiraciPlaka = lineEdit(memberBox, "E_KiraciPlaka", 9, QStringLiteral("Araç PlakasI"));
    DateKiraciDogumTar = datePicker(memberBox, "DateKiraciDogumTar");
    E_KiraciTel = lineEdit(memberBox, "E_KiraciTel");
    E_KiraciTelII = lineEdit(memberBox, "E_KiraciTelII");
    E_KiracininEmail = lineEdit(memberBox, "E_KiracininEmail", 150, QStringLiteral("E-Mail Adresi"));
    DateKiraciOturduguTar = datePicker(memberBox, "DateKiraciOturduguTar");

    auto *special = new QGroupBox(QStringLiteral("Özel Durum; "), memberBox);
    special->setObjectName(QStringLiteral("GroupOzelDurum"));
    auto *specialLayout = new QVBoxLayout(special);
    CheckYonetici = new QCheckBox(QStringLiteral("Yönetici"), special);
    CheckYonetici->setObjectName(QStringLiteral("CheckYonetici"));
    CheckKapici = new QCheckBox(QStringLiteral("Kapıcı"), special);
    CheckKapici->setObjectName(QStringLiteral("CheckKapici"));
    CheckKiraciYoktur = new QCheckBox(QStringLiteral("Kiracı yoktur. Mülkiyet sahibi oturuyor"), special);
    CheckKiraciYoktur->setObjectName(QStringLiteral("CheckKiraciYoktur"));
    specialLayout->addWidget(CheckYonetici);
    specialLayout->addWidget(CheckKapici);
    specialLayout->addWidget(CheckKiraciYoktur);

    auto *leaving = new QGroupBox(QStringLiteral("Ayrılış var mı? "), memberBox);
    leaving->setObjectName(QStringLiteral("GroupAyrilis"));
    auto *leavingLayout = new QVBoxLayout(leaving);
    CheckAyrildi = new QCheckBox(QStringLiteral("Ayrıldı"), leaving);
    CheckAyrildi->setObjectName(QStringLiteral("CheckAyrildi"));
    DateKiracininAyrildigiTar = datePicker(leaving, "DateKiracininAyrildigiTar");
    leavingLayout->addWidget(CheckAyrildi);
    leavingLayout->addWidget(DateKiracininAyrildigiTar);
    leavingLayout->addStretch(1);

    // Makes the form's labels, all parented to the member box.
    auto label = [memberBox](const QString &text) { return new QLabel(text, memberBox); };
    form->addWidget(label(QStringLiteral("Adı Soyadı")), 0, 0);
    form->addWidget(E_KiracininAdiSoyadi, 0, 1, 1, 3);
    form->addWidget(label(QStringLiteral("TC Kimlik No")), 1, 0);
    form->addWidget(E_KiraciTC, 1, 1);
    form->addWidget(label(QStringLiteral("Araç Plakası")), 1, 2);
    form->addWidget(E_KiraciPlaka, 1, 3);
    form->addWidget(label(QStringLiteral("Doğum Tarihi")), 2, 0);
    form->addWidget(DateKiraciDogumTar, 2, 1);
    form->addWidget(label(QStringLiteral("Oturduğu Tarih")), 2, 2);
    form->addWidget(DateKiraciOturduguTar, 2, 3);
    form->addWidget(label(QStringLiteral("Telefon No")), 3, 0);
    form->addWidget(E_KiraciTel, 3, 1);
    form->addWidget(label(QStringLiteral("Telefon No")), 3, 2);
    form->addWidget(E_KiraciTelII, 3, 3);
    form->addWidget(label(QStringLiteral("Email")), 4, 0);
    form->addWidget(E_KiracininEmail, 4, 1, 1, 3);
    form->addWidget(special, 5, 0, 1, 2);
    form->addWidget(leaving, 5, 2, 1, 2);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    bottom->addWidget(memberBox, 3);

    auto *formerBox = new QGroupBox(QStringLiteral("Mülkiyetin Önceki Üyeleri; "), this);
    formerBox->setObjectName(QStringLiteral("GroupOncekiUyeler"));
    auto *formerLayout = new QVBoxLayout(formerBox);
    DBGridOncekiUyeler = rowGrid(formerBox, "DBGridOncekiUyeler");
    DBGridOncekiUyeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridOncekiUyeler->horizontalHeader()->setStretchLastSection(true);
    formerLayout->addWidget(DBGridOncekiUyeler);
    m_former = new QStandardItemModel(0, FormerColumnCount, this);
    applyColumns(DBGridOncekiUyeler, m_former,
                 {shown(QStringLiteral("Adı Soyadı"), 170, Qt::AlignLeft | Qt::AlignVCenter),
                  shown(QStringLiteral("Oturduğu Tarih"), 100, Qt::AlignCenter),
                  shown(QStringLiteral("Ayrıldığı Tarih"), 100, Qt::AlignCenter),
                  hiddenColumn(), hiddenColumn()});
    bottom->addWidget(formerBox, 2);
    layout->addLayout(bottom, 2);

    // Entry rules and the Enter sequence.
    enterMovesNext(E_KiracininAdiSoyadi);
    // Enter in the TC field jumps straight to the plate field.
    enterMovesTo(E_KiraciTC, E_KiraciPlaka);
    forceCase(E_KiraciPlaka, true);
    enterMovesNext(E_KiraciPlaka);
    enterMovesNext(DateKiraciDogumTar);
    makePhoneField(E_KiraciTel);
    makePhoneField(E_KiraciTelII);
    forceCase(E_KiracininEmail, false);
    enterMovesNext(E_KiracininEmail);
    // From the move-in date, Enter steps through the three special-case boxes to Kaydet; the
    // leaving box and its date lead to Kaydı Sil instead.
    enterMovesTo(DateKiraciOturduguTar, CheckYonetici);
    enterMovesTo(CheckYonetici, CheckKapici);
    enterMovesTo(CheckKapici, CheckKiraciYoktur);
    enterMovesTo(CheckKiraciYoktur, BtnUyeKaydet);
    enterMovesTo(CheckAyrildi, DateKiracininAyrildigiTar);
    enterMovesTo(DateKiracininAyrildigiTar, BtnUyeSil);
    connect(CheckKiraciYoktur, &QCheckBox::clicked, this, &TFrmUyeGirisi::CheckKiraciYokturClick);
    connect(CheckAyrildi, &QCheckBox::clicked, this, &TFrmUyeGirisi::CheckAyrildiClick);

    QWidget *order[] = {E_KiracininAdiSoyadi, E_KiraciTC, E_KiraciPlaka, DateKiraciDogumTar, E_KiraciTel,
                        E_KiraciTelII, E_KiracininEmail, DateKiraciOturduguTar, CheckYonetici, CheckKapici,
                        CheckKiraciYoktur, CheckAyrildi, DateKiracininAyrildigiTar, BtnYeni, BtnDuzenle,
                        BtnUyeKaydet, BtnVazgec, BtnUyeSil};
    // Each widget is chained to the next, so Tab follows the array's order from the name field to
    // Kaydı Sil.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFrmUyeGirisi::FormCreate()
{
    // Starts with every command off; reload then chooses a row and enables the commands that fit
    // it.
    clearFormerMembers();
    setCommands(false, false, false, false, false);
    // For heating type 1, the serial is shown enabled but read-only, so it can be selected and not
    // edited. Otherwise the field is disabled.
    if (m_ctx.session.pelkoranBilgi.APART_ISINMA_TURU == 1) {
        E_dairenin_lpg_tesisat->setReadOnly(true);
        E_dairenin_lpg_tesisat->setEnabled(true);
    } else {
        E_dairenin_lpg_tesisat->setEnabled(false);
    }
    reload();
}

void TFrmUyeGirisi::BtnBlokDaireYenileClick()
{
    runHandler(m_ctx.ui, [this] { reload(); });
}

void TFrmUyeGirisi::reload()
{
    // The row worked on stays chosen through the reload, found again by its block and unit.
    std::optional<std::pair<int, int>> kept;
    // Remembers the block and unit ids, since the row index can shift when units are added or
    // removed.
    if (const Unit *u = selectedUnit())
        kept = std::pair{u->blockId, u->unitId};
    ResidentStore::Overview overview = ResidentStore::overview(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
    // With no units, block rows are dropped as well and the cover is shown instead.
    const bool none = overview.unitCount < 1;
    m_units->setRows(none ? QList<Unit>() : std::move(overview.rows));
    m_noUnits->showEmpty(none);
    // Widths are applied only when there are rows; FormResize also returns early on an empty
    // model.
    if (!none)
        FormResize();
    QStringList noAddress;
    // Occupied units with a blank or whitespace-only address are listed as block/door then name.
    // For example, block A, door 3 reads "A/3 " followed by the member's name.
    for (int r = 0; r < m_units->rowCount(); ++r)
        if (const Unit *u = m_units->at(r); u && u->occupied() && u->email.trimmed().isEmpty())
            noAddress << QStringLiteral("%1/%2 %3").arg(u->blockName, u->door, u->memberName);
    LblEpostaYok->setText(noAddress.isEmpty() ? QString()
                                              : QStringLiteral("E-posta adresi olmayan üyeler (%1): %2")
                                                    .arg(noAddress.size())
                                                    .arg(noAddress.join(QStringLiteral(", "))));

    // Everything is reset to no choice before a row is chosen again, which also ends any new or
    // edit mode in progress.
    YeniMiDuzenlemeMi = 0;
    m_selected = -1;
    clearMemberFields();
    enableMemberFields(false);
    CheckAyrildi->setEnabled(false);
    for (QLineEdit *e : {EBlok, EKapino, eblokid, ekapinosira, E_dairenin_lpg_tesisat})
        e->clear();
    hideLeaveDate();
    setCommands(false, false, false, false, false);

    clearFormerMembers();
    // The highlighted row is the chosen one: its commands and fields are ready. The first
    // row when the one worked on is gone or none was.
    int row = -1;
    // Looks for the kept ids and stops at the first match.
    for (int r = 0; kept && row < 0 && r < m_units->rowCount(); ++r)
        if (m_units->at(r)->blockId == kept->first && m_units->at(r)->unitId == kept->second)
            row = r;
    // Falls back to row 0 only when it is a unit. A first row that is a block without units leaves
    // nothing chosen.
    if (const Unit *first = m_units->at(0); row < 0 && first && first->isUnit())
        row = 0;
    if (row >= 0) {
        Grid_blokdaire->setCurrentIndex(Grid_blokdaire->model()->index(row, 0));
        selectUnit(row);
    }
}

void TFrmUyeGirisi::FormResize()
{
    if (m_units->rowCount() == 0)
        return;
    // Integer division spreads the surplus evenly. A narrow grid gives a negative extra, and qMax
    // keeps each column at least 10 pixels wide. Example: a 200-pixel grid gives (200 - 618) / 8 =
    // -52, so Blok would be -12 and becomes 10.
    const int extra = (Grid_blokdaire->width() - kBaseTotal) / UnitOverviewModel::ColumnCount;
    for (int c = 0; c < UnitOverviewModel::ColumnCount; ++c)
        Grid_blokdaire->setColumnWidth(c, qMax(10, kBaseWidths[c] + extra));
}

bool TFrmUyeGirisi::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the grid itself, installed in buildLayout.
    if (watched == Grid_blokdaire && event->type() == QEvent::Resize)
        FormResize();
    return WorkingScreen::eventFilter(watched, event);
}

void TFrmUyeGirisi::CheckRenkliClick()
{
    // Reloading repaints with the new setting because the row fill reads the check box. It also
    // refills the panel from the store, which drops any unsaved edits.
    runHandler(m_ctx.ui, [this] { reload(); });
}

void TFrmUyeGirisi::Grid_blokdaireCellClick(const QModelIndex &index)
{
    // Clicks on an empty model or outside any cell do nothing.
    if (!index.isValid() || m_units->rowCount() == 0)
        return;
    runHandler(m_ctx.ui, [this, row = index.row()] { selectUnit(row); });
}

void TFrmUyeGirisi::selectUnit(int row)
{
    const Unit *u = m_units->at(row);
    if (!u)
        return;
    // Choosing a row leaves new or edit mode.
    m_selected = row;
    YeniMiDuzenlemeMi = 0;
    EBlok->setText(u->blockName);
    EKapino->setText(u->door);
    // A block row without units has unit id 0 and leaves this field empty, which selectedUnitKey
    // reads back as 0.
    ekapinosira->setText(u->unitId ? QString::number(u->unitId) : QString());
    eblokid->setText(QString::number(u->blockId));
    E_dairenin_lpg_tesisat->setText(u->serial);
    hideLeaveDate();
    // An occupied unit offers only Düzenle, and a free unit offers only Yeni.
    if (u->occupied()) {
        setCommands(false, true, false, false, false);
        fillMemberFields(*u);
    } else {
        // A block without units offers no registration.
        setCommands(u->isUnit(), false, false, false, false);
        clearMemberFields();
    }
    // Former members are loaded only for units; a block row clears the list.
    if (u->isUnit())
        loadFormerMembers(*u);
    else
        clearFormerMembers();
    // Fields stay locked until Yeni or Düzenle. Ayrıldı is unchecked so the leaving state of a
    // previous row does not carry over.
    enableMemberFields(false);
    CheckAyrildi->setEnabled(false);
    CheckAyrildi->setChecked(false);
}

void TFrmUyeGirisi::BtnYeniClick()
{
    runHandler(m_ctx.ui, [this] {
        // Mode 1 is a new member. Only Kaydet and Vazgeç are enabled, the move-in date defaults to
        // today, and Ayrıldı stays off because a new member cannot leave.
        YeniMiDuzenlemeMi = 1;
        setCommands(false, false, true, true, false);
        DateKiraciOturduguTar->setDate(QDate::currentDate());
        enableMemberFields(true);
        CheckAyrildi->setEnabled(false);
        E_KiracininAdiSoyadi->setFocus();
    });
}

void TFrmUyeGirisi::BtnDuzenleClick()
{
    runHandler(m_ctx.ui, [this] {
        // Mode 2 is an edit. Kaydı Sil becomes available, and Ayrıldı can be ticked to record a
        // departure.
        YeniMiDuzenlemeMi = 2;
        setCommands(false, false, true, true, true);
        enableMemberFields(true);
        CheckAyrildi->setEnabled(true);
        // An owner-occupier stays one, a tenant stays a tenant.
        CheckKiraciYoktur->setEnabled(false);
        E_KiracininAdiSoyadi->setFocus();
    });
}

void TFrmUyeGirisi::CheckKiraciYokturClick()
{
    runHandler(m_ctx.ui, [this] {
        const Unit *u = selectedUnit();
        // Vazgeç is enabled only in new or edit mode, so the owner's data is copied only while the
        // fields are open.
        if (!BtnVazgec->isEnabled() || !u)
            return;
        if (CheckKiraciYoktur->isChecked()) {
            // For an owner-occupier, the owner's name, TC and phones from the chosen row fill the
            // member fields.
            E_KiracininAdiSoyadi->setText(u->ownerName);
            E_KiraciTC->setText(u->ownerTc);
            E_KiraciTel->setText(u->ownerPhone);
            E_KiraciTelII->setText(u->ownerPhone2);
        } else {
            for (QLineEdit *e : {E_KiracininAdiSoyadi, E_KiraciTC, E_KiraciTel, E_KiraciTelII})
                e->clear();
        }
    });
}

void TFrmUyeGirisi::CheckAyrildiClick()
{
    runHandler(m_ctx.ui, [this] {
        if (CheckAyrildi->isChecked()) {
            // A leaving member is not saved. With Ayrıldı ticked, only Kaydı Sil records the
            // departure, on the date shown (today by default).
            BtnUyeKaydet->setEnabled(false);
            DateKiracininAyrildigiTar->setDate(QDate::currentDate());
            DateKiracininAyrildigiTar->show();
        } else {
            BtnUyeKaydet->setEnabled(true);
            hideLeaveDate();
        }
    });
}

void TFrmUyeGirisi::BtnUyeKaydetClick()
{
    runHandler(m_ctx.ui, [this] { save(); });
}

// Shows the message, then moves focus to the field at fault when one is given.
void TFrmUyeGirisi::refuse(const QString &caption, const QString &text, QWidget *focus)
{
    m_ctx.ui.message(caption, text);
    if (focus)
        focus->setFocus();
}

ResidentStore::Member TFrmUyeGirisi::memberFromFields() const
{
    ResidentStore::Member m;
    m.name = E_KiracininAdiSoyadi->text();
    m.tc = E_KiraciTC->text();
    m.birth = DateKiraciDogumTar->date();
    m.plate = E_KiraciPlaka->text();
    m.phone = phoneFieldText(E_KiraciTel);
    m.phone2 = phoneFieldText(E_KiraciTelII);
    m.movedIn = DateKiraciOturduguTar->date();
    m.email = E_KiracininEmail->text();
    m.manager = CheckYonetici->isChecked();
    m.doorman = CheckKapici->isChecked();
    m.ownerLivesHere = CheckKiraciYoktur->isChecked();
    return m;
}

const Unit *TFrmUyeGirisi::selectedUnit() const
{
    return m_units->at(m_selected);
}

ResidentStore::UnitKey TFrmUyeGirisi::selectedUnitKey() const
{
    // Uses the building from the session, the block and unit ids from the hidden fields, and the
    // door text. An empty id field becomes 0 through toInt.
    return {m_ctx.session.pelkoranBilgi.APART_ID, eblokid->text().toInt(), ekapinosira->text().toInt(), EKapino->text()};
}

void TFrmUyeGirisi::save()
{
    // Only modes 1 and 2 save. After a reload the mode is 0, so a stray click does nothing.
    if (YeniMiDuzenlemeMi != 1 && YeniMiDuzenlemeMi != 2)
        return;
    const ResidentStore::Member m = memberFromFields();
    // Checks run in field order and stop at the first failure, focusing that field: the name
    // (spaces only count as empty), the TC, the first phone, half-typed phones, a non-empty but
    // invalid e-mail (the message shows at most its first 60 characters), and the move-in date.
    if (m.name.trimmed().isEmpty())
        return refuse(QStringLiteral("Hata: 23"), QStringLiteral("Üyenin Adı Soyadı Boş Olamaz... "), E_KiracininAdiSoyadi);
    if (m.tc.isEmpty())
        return refuse(QStringLiteral("Hata: 28"), QStringLiteral("Üyenin Tc kimlik Numarasını Giriniz... "), E_KiraciTC);
    if (PhoneText::stateOf(m.phone) == PhoneText::State::Empty)
        return refuse(QStringLiteral("Hata: 27"), QStringLiteral("Üyenin  İletişim Numarasını giriniz... "), E_KiraciTel);
    // A half-typed number cannot leave its field; a click on "Kaydet" does not save it either.
    for (QLineEdit *phone : {E_KiraciTel, E_KiraciTelII}) {
        if (PhoneText::stateOf(phoneFieldText(phone)) == PhoneText::State::Partial) {
            QApplication::beep();
            phone->setFocus();
            return;
        }
    }
    // An address is kept as typed or refused, never mended: a mail to a mended one could reach
    // someone else.
    if (!m.email.isEmpty() && !MailAddress::valid(m.email))
        return refuse(QStringLiteral("E-posta Adresi Hatalı"),
                      QStringLiteral("\"%1\" geçerli bir e-posta adresi değil. Örnek: ad.soyad@ornek.com").arg(m.email.left(60)),
                      E_KiracininEmail);
    // The placeholder date stands for no move-in date, as set by clearMemberFields and
    // fillMemberFields.
    if (m.movedIn == ResidentStore::placeholderDate())
        return refuse(QStringLiteral("Hata: 24"), QStringLiteral("Geçerli Oturduğu Tarihi Giriniz... "), DateKiraciOturduguTar);

    const ResidentStore::UnitKey unit = selectedUnitKey();
    // Texts for the success notice. For example, block A and door 3 give "A Blok" and "3 Nolu
    // Daire".
    const QString blok = EBlok->text() + QStringLiteral(" Blok");
    const QString daire = EKapino->text() + QStringLiteral(" Nolu Daire");
    if (YeniMiDuzenlemeMi == 1) {
        const auto done = ResidentStore::registerMember(m_ctx.db.handle(), unit, m, m_ctx.session.girisBilgileri.USERID);
        // UnitTaken means another member was registered to this unit since the list was loaded.
        // Any other outcome than Done is reported as the unit having been deleted.
        if (done.outcome == ResidentStore::Outcome::UnitTaken) {
            m_ctx.ui.message(QStringLiteral("Kayıt Eklenmedi"),
                             QStringLiteral("Seçili mülkiyete bu arada başka bir üye kaydedilmiş; bir mülkiyette yalnız bir"
                                            " üye oturabilir. Liste yenilendi, lütfen kontrol ediniz."));
            return afterWrite();
        }
        if (done.outcome != ResidentStore::Outcome::Done) {
            m_ctx.ui.message(QStringLiteral("Kayıt Eklenmedi"),
                             QStringLiteral("Seçili mülkiyet bu arada silinmiş. Liste yenilendi, lütfen kontrol ediniz."));
            return afterWrite();
        }
        m_ctx.ui.notify(QStringLiteral("Kayıt Ekleme Başarılı "), QString(), blok, daire,
                        m.name + QStringLiteral("  Üye eklendi"));
    } else {
        // The member id comes from the hidden E_KiraciID, which fillMemberFields sets.
        const auto done = ResidentStore::updateMember(m_ctx.db.handle(), unit, E_KiraciID->text().toInt(), m);
        if (done != ResidentStore::Outcome::Done) {
            m_ctx.ui.message(QStringLiteral("Kayıt Düzenlenmedi"),
                             QStringLiteral("Üye bu arada mülkiyetten ayrılmış. Liste yenilendi, lütfen kontrol ediniz."));
            return afterWrite();
        }
        m_ctx.ui.notify(QStringLiteral("Kayıt Düzenleme Başarılı "), QString(), blok, daire,
                        m.name + QStringLiteral("  Üye Düzenlendi"));
    }
    // The dashboard refresh runs only after a successful write; failures go straight to
    // afterWrite.
    if (refreshDashboard)
        refreshDashboard();
    afterWrite();
}

// Every write path ends here, so the grid and panel then show the store's current state.
void TFrmUyeGirisi::afterWrite()
{
    clearFormerMembers();
    reload();
}

void TFrmUyeGirisi::BtnUyeSilClick()
{
    runHandler(m_ctx.ui, [this] { moveOut(); });
}

void TFrmUyeGirisi::moveOut()
{
    if (!CheckAyrildi->isChecked())
        return refuse(QStringLiteral("Hata: 30"),
                      QStringLiteral("Ayrılış Vermek için \"Ayrıldı\" kısmını işaretlemeniz gerekmektedir... "), CheckAyrildi);
    // The question is the last step before the store write; answering no leaves everything
    // unchanged.
    if (!m_ctx.ui.question(QStringLiteral("Üye kaydının silinmesi için son onay."),
                           QStringLiteral(" Üyenin Kaydını Silinecektir. Üyenin borçu varsa borç listesinde gözükecektir ve"
                                          " daireden silinecektir. Devam Etmek İstiyor musunuz? ")))
        return;
    // The name is read now, before reload clears the fields, so the notice can use it.
    const QString name = E_KiracininAdiSoyadi->text();
    // The departure date is the one shown next to Ayrıldı.
    const auto done = ResidentStore::moveOut(m_ctx.db.handle(), selectedUnitKey(), E_KiraciID->text().toInt(),
                                             DateKiracininAyrildigiTar->date());
    if (done != ResidentStore::Outcome::Done) {
        m_ctx.ui.message(QStringLiteral("Kayıt Silinmedi"),
                         QStringLiteral("Üye bu arada mülkiyetten ayrılmış. Liste yenilendi, lütfen kontrol ediniz."));
        return afterWrite();
    }
    m_ctx.ui.notify(QStringLiteral("Kayıt Silme Başarılı "), QString(), EBlok->text() + QStringLiteral(" Blok"),
                    EKapino->text() + QStringLiteral(" Nolu Dairedeki"), name + QStringLiteral("  Üye Silindi"));
    enableMemberFields(false);
    clearFormerMembers();
    if (refreshDashboard)
        refreshDashboard();
    reload();
}

void TFrmUyeGirisi::BtnVazgecClick()
{
    runHandler(m_ctx.ui, [this] { cancel(); });
}

void TFrmUyeGirisi::cancel()
{
    const Unit *u = selectedUnit();
    // Cancelling on an occupied unit refills the panel from its row. Otherwise the panel is
    // emptied, and Yeni is offered again if the row is a unit.
    if (u && u->occupied()) {
        selectUnit(m_selected);
    } else {
        YeniMiDuzenlemeMi = 0;
        setCommands(u && u->isUnit(), false, false, false, false);
        clearMemberFields();
        E_dairenin_lpg_tesisat->clear();
        // Dates are set to today here, replacing the placeholder that clearMemberFields just set.
        for (QDateEdit *d : {DateKiraciDogumTar, DateKiraciOturduguTar, DateKiracininAyrildigiTar})
            d->setDate(QDate::currentDate());
        hideLeaveDate();
    }
    enableMemberFields(false);
    CheckAyrildi->setEnabled(false);
    CheckAyrildi->setChecked(false);
}

// Flags in button order: Yeni, Düzenle, Kaydet, Vazgeç, Kaydı Sil.
void TFrmUyeGirisi::setCommands(bool yeni, bool duzenle, bool kaydet, bool vazgec, bool sil)
{
    BtnYeni->setEnabled(yeni);
    BtnDuzenle->setEnabled(duzenle);
    BtnUyeKaydet->setEnabled(kaydet);
    BtnVazgec->setEnabled(vazgec);
    BtnUyeSil->setEnabled(sil);
}

void TFrmUyeGirisi::enableMemberFields(bool on)
{
    // Ayrıldı is left out; callers enable it separately, and only in edit mode.
    for (QWidget *w : std::initializer_list<QWidget *>{
             E_KiracininAdiSoyadi, E_KiraciTC, E_KiraciPlaka, DateKiraciDogumTar, E_KiraciTel, E_KiraciTelII,
             E_KiracininEmail, DateKiraciOturduguTar, CheckYonetici, CheckKapici, CheckKiraciYoktur,
             DateKiracininAyrildigiTar})
        w->setEnabled(on);
}

void TFrmUyeGirisi::clearMemberFields()
{
    // Also empties the hidden member id.
    for (QLineEdit *e : {E_KiraciID, E_KiracininAdiSoyadi, E_KiraciTC, E_KiraciPlaka, E_KiraciTel, E_KiraciTelII,
                         E_KiracininEmail})
        e->clear();
    for (QCheckBox *c : {CheckYonetici, CheckKapici, CheckKiraciYoktur, CheckAyrildi})
        c->setChecked(false);
    // Birth and move-in dates go to the placeholder, not today; the leave date is left unchanged.
    DateKiraciDogumTar->setDate(ResidentStore::placeholderDate());
    DateKiraciOturduguTar->setDate(ResidentStore::placeholderDate());
}

void TFrmUyeGirisi::fillMemberFields(const Unit &u)
{
    E_KiraciID->setText(QString::number(u.memberId));
    E_KiracininAdiSoyadi->setText(u.memberName);
    E_KiraciTC->setText(u.tc);
    // Missing dates show as the placeholder, so save asks for a move-in date that the store lacks.
    DateKiraciDogumTar->setDate(u.birth.isValid() ? u.birth : ResidentStore::placeholderDate());
    E_KiraciPlaka->setText(u.plate);
    E_KiraciTel->setText(u.phone);
    E_KiraciTelII->setText(u.phone2);
    DateKiraciOturduguTar->setDate(u.movedIn.isValid() ? u.movedIn : ResidentStore::placeholderDate());
    E_KiracininEmail->setText(u.email);
    CheckYonetici->setChecked(u.manager);
    CheckKapici->setChecked(u.doorman);
    CheckKiraciYoktur->setChecked(u.ownerLivesHere);
}

void TFrmUyeGirisi::hideLeaveDate()
{
    DateKiracininAyrildigiTar->hide();
}

void TFrmUyeGirisi::loadFormerMembers(const Unit &unit)
{
    // Former members are looked up by building, unit id, block id and door.
    const auto rows = ResidentStore::formerMembers(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, unit.unitId,
                                                   unit.blockId, unit.door);
    // Old rows are removed first, so an empty result leaves an empty list.
    m_former->removeRows(0, m_former->rowCount());
    for (const auto &f : rows) {
        QList<QStandardItem *> row(FormerColumnCount);
        row[FName] = new QStandardItem(f.name);
        row[FIn] = new QStandardItem(formatDate(f.movedIn));
        row[FOut] = new QStandardItem(formatDate(f.left));
        row[FTel] = new QStandardItem(f.phone);
        row[FTelII] = new QStandardItem(f.phone2);
        m_former->appendRow(row);
    }
    // Greyed when the unit never had a former member.
    DBGridOncekiUyeler->setEnabled(!rows.isEmpty());
}

void TFrmUyeGirisi::clearFormerMembers()
{
    m_former->removeRows(0, m_former->rowCount());
    // Disabled the same way as an empty list, so the grid stays greyed until a unit is loaded.
    DBGridOncekiUyeler->setEnabled(false);
}
