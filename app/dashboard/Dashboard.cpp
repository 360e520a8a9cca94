/*
 * Builds and runs the main window's dashboard: a strip of money and property figures, a tab with
 * upcoming payments, a personal note and a system message, and a tab with two charts. The
 * constructor builds the widgets once, and later slots fill them from DashboardStore queries for
 * the session's building. An event filter handles several things: clicks on the debt boxes, the
 * keyboard on the debt chart, the charts tab coming on screen, and the note losing focus. The note
 * is saved on each change and limited to kNoteLimit characters; a set of flags keeps loading,
 * trimming and saving from triggering each other.
 */
#include "app/dashboard/Dashboard.h"

#include "ui/Handler.h"
#include "ui/Ui.h"
#include "ui/conventions/ListGrid.h"
#include "ui/conventions/AmountText.h"
#include "ui/conventions/ClickableLabel.h"
#include "ui/conventions/EmptyResultCover.h"
#include "ui/conventions/GridColumns.h"
#include "ui/conventions/KeyConventions.h"
#include "app/dashboard/DashboardStore.h"
#include "db/Database.h"
#include "reports/Layouts.h"
#include "reports/ReportPreview.h"
#include "reports/ReportStore.h"

#include <QGraphicsLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QComboBox>
#include <algorithm>
#include <QDateTime>
#include <QLocale>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The personal note's maximum length in characters, used both for the counter and for cutting an
// edit that overflows.
constexpr int kNoteLimit = 250;
// The day spans offered by the upcoming-payments combo; each item stores its number as item data,
// which the query reads back.
const int kPeriods[] = {15, 30, 45, 60};

// A figure label for the strip: the widget's own font made bold and two points larger, centred,
// with an object name so it can be found by name.
QLabel *figure(QWidget *parent, const char *name, const QString &text = QStringLiteral("0,00"))
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A captioned box of the strip holding one figure.
QFrame *box(QWidget *parent, const QString &caption, QLabel *value, const char *boxName = nullptr)
{
    // The value label is moved into this frame, so whatever parent `figure` gave it is replaced
    // here.
    auto *frame = new QFrame(parent);
    if (boxName)
        frame->setObjectName(QLatin1String(boxName));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(6, 4, 6, 4);
    auto *title = new QLabel(caption, frame);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    value->setParent(frame);
    v->addWidget(value);
    return frame;
}

} // namespace

// The dashboard's QObject parent is the strip, so it is deleted with the strip. Build order
// matters: buildStrip installs event filters that point at members set here, and buildCharts sets
// m_chartsTab, which BtnBilgiClick reads later.
Dashboard::Dashboard(AppContext &ctx, QWidget *strip, QWidget *tab, QWidget *charts) : QObject(strip), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Dashboard"));
    buildStrip(strip);
    buildTab(tab);
    buildCharts(charts);
}

void Dashboard::buildStrip(QWidget *strip)
{
    // An existing horizontal layout on the strip is reused so the items already in it stay; only a
    // strip without one gets a new layout.
    auto *row = qobject_cast<QHBoxLayout *>(strip->layout());
    if (!row)
        row = new QHBoxLayout(strip);

    auto *kasa = new QGroupBox(QStringLiteral("Kasa Tutarınız"), strip);
    auto *kasaRow = new QHBoxLayout(kasa);
    B_TurkLirasi = figure(kasa, "B_TurkLirasi");
    B_Dolar = figure(kasa, "B_Dolar");
    kasaRow->addWidget(box(kasa, QStringLiteral("TürkLirası"), B_TurkLirasi));
    kasaRow->addWidget(box(kasa, QStringLiteral("Dolar"), B_Dolar));

    auto *borc = new QGroupBox(QStringLiteral("Borç Durumları"), strip);
    auto *borcRow = new QHBoxLayout(borc);
    B_UyelerdenGelecek = figure(borc, "B_UyelerdenGelecek");
    B_OdemeBekleyenFatura = figure(borc, "B_OdemeBekleyenFatura");
    B_TaksitTutar = figure(borc, "B_TaksitTutar");
    auto *members = box(borc, QStringLiteral("Üyelerden Gelecek Tutar"), B_UyelerdenGelecek, "GUyelerdenGelecekTutar");
    auto *invoices = box(borc, QStringLiteral("Ödeme Bekleyen Fatura"), B_OdemeBekleyenFatura, "GOdemeBekleyenFatura");
    // Both debt boxes show the hand cursor, as the icons inside them do, because a click anywhere
    // on the box opens its screen through eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(members), static_cast<QWidget *>(invoices)})
        w->setCursor(Qt::PointingHandCursor);
    m_membersBox = members;
    m_invoicesBox = invoices;
    // The boxes and their figure labels are both filtered: a click on a figure is handled there
    // and does not reach the box as a second click.
    members->installEventFilter(this);
    invoices->installEventFilter(this);
    // The icon's action is looked up when clicked, not when built, so openIncome may be assigned
    // after construction; while it is empty, the click does nothing.
    auto *Image13 = new ClickableLabel(members, [this] { if (openIncome) openIncome(); }, QStringLiteral("₺"));
    Image13->setObjectName(QStringLiteral("Image13"));
    members->layout()->addWidget(Image13);
    auto *Image12 = new ClickableLabel(invoices, [this] { if (openExpense) openExpense(); }, QStringLiteral("≡"));
    Image12->setObjectName(QStringLiteral("Image12"));
    invoices->layout()->addWidget(Image12);
    B_UyelerdenGelecek->setCursor(Qt::PointingHandCursor);
    B_OdemeBekleyenFatura->setCursor(Qt::PointingHandCursor);
    B_UyelerdenGelecek->installEventFilter(this);
    B_OdemeBekleyenFatura->installEventFilter(this);
    borcRow->addWidget(members);
    borcRow->addWidget(invoices);
    borcRow->addWidget(box(borc, QStringLiteral("Taksit Tutarınız"), B_TaksitTutar));

    auto *genel = new QGroupBox(QStringLiteral("Genel Durum"), strip);
    auto *genelGrid = new QHBoxLayout(genel);
    // The total-properties label is not created here but looked for among the strip's existing
    // children; it may be missing, so every later use checks for null.
    lblToplamMulkiyet = strip->findChild<QLabel *>(QStringLiteral("lblToplamMulkiyet"));
    auto *counts = new QVBoxLayout;
    if (lblToplamMulkiyet)
        counts->addWidget(lblToplamMulkiyet);
    auto *countRow = new QHBoxLayout;
    lblDaire = figure(genel, "lblDaire", QStringLiteral("0"));
    lblIsyeri = figure(genel, "lblIsyeri", QStringLiteral("0"));
    lblEvSahibi = figure(genel, "lblEvSahibi", QStringLiteral("0"));
    lblKiraci = figure(genel, "lblKiraci", QStringLiteral("0"));
    LblBos = figure(genel, "LblBos", QStringLiteral("0"));
    countRow->addWidget(box(genel, QStringLiteral("Daire"), lblDaire));
    countRow->addWidget(box(genel, QStringLiteral("İş Yeri"), lblIsyeri));
    countRow->addWidget(box(genel, QStringLiteral("Ev Sahibi"), lblEvSahibi));
    countRow->addWidget(box(genel, QStringLiteral("Kiracı"), lblKiraci));
    countRow->addWidget(box(genel, QStringLiteral("Boş Mülkiyet"), LblBos));
    counts->addLayout(countRow);
    genelGrid->addLayout(counts);

    // The strip's own items (the help label and the profile picture) stay at the ends.
    row->insertWidget(0, kasa);
    row->insertWidget(1, borc);
    // Only the general box gets stretch, so extra width goes to the property counts and not to the
    // money boxes.
    row->insertWidget(2, genel, 1);
}

void Dashboard::buildTab(QWidget *tab)
{
    auto *layout = new QHBoxLayout(tab);

    auto *GYaklasanOdemeler = new QGroupBox(QStringLiteral("Site- Pelkoranın Yaklaşan Ödemeleri"), tab);
    GYaklasanOdemeler->setObjectName(QStringLiteral("GYaklasanOdemeler"));
    auto *left = new QVBoxLayout(GYaklasanOdemeler);
    ComboYaklasanOdemeGun = new QComboBox(GYaklasanOdemeler);
    ComboYaklasanOdemeGun->setObjectName(QStringLiteral("ComboYaklasanOdemeGun"));
    for (int days : kPeriods)
        ComboYaklasanOdemeGun->addItem(QStringLiteral("%1 Günün Ödemeleri").arg(days), days);
    // Index 1 is the 30-day span. It is set before the signal is connected, so building the tab
    // runs no query.
    ComboYaklasanOdemeGun->setCurrentIndex(1);
    pickOnlyCombo(ComboYaklasanOdemeGun);
    // Changing the span reruns the upcoming-payments query with the new number of days.
    connect(ComboYaklasanOdemeGun, &QComboBox::currentIndexChanged, this, &Dashboard::BtnYaklasanOdenemeClick);
    Label9 = new QLabel(GYaklasanOdemeler);
    Label9->setObjectName(QStringLiteral("Label9"));
    GridYaklasanOdemeler = rowGrid(GYaklasanOdemeler, "GridYaklasanOdemeler");
    GridYaklasanOdemeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model has four columns; BtnYaklasanOdenemeClick clears it and sets the four columns
    // again on each run.
    m_upcoming = new QStandardItemModel(0, 4, this);
    auto *head = new QHBoxLayout;
    head->addWidget(ComboYaklasanOdemeGun);
    head->addStretch(1);
    head->addWidget(Label9);
    left->addLayout(head);
    left->addWidget(GridYaklasanOdemeler, 1);
    // The cover is placed over the grid and shown in place of the rows when the query finds none.
    m_upcomingEmpty = new EmptyResultCover(GridYaklasanOdemeler, QString(), QStringLiteral("L_Yaklasan_uyari"));

    auto *GGenelSag = new QGroupBox(QStringLiteral("Kişisel Notlar"), tab);
    GGenelSag->setObjectName(QStringLiteral("GGenelSag"));
    auto *notes = new QVBoxLayout(GGenelSag);
    Label15 = new QLabel(QStringLiteral("Kalan Karakter Sayısı: 255"), GGenelSag);
    Label15->setObjectName(QStringLiteral("Label15"));
    MemoNot = new QPlainTextEdit(GGenelSag);
    MemoNot->setObjectName(QStringLiteral("MemoNot"));
    MemoNot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    L_NotBossaUyari = new QLabel(QStringLiteral("Kişisel Notlarınızı yazabilirsiniz. Her daim gözünüzün önünde olsun."), GGenelSag);
    L_NotBossaUyari->setObjectName(QStringLiteral("L_NotBossaUyari"));
    L_NotBossaUyari->setWordWrap(true);
    QFont italic = L_NotBossaUyari->font();
    italic.setItalic(true);
    L_NotBossaUyari->setFont(italic);
    notes->addWidget(Label15);
    notes->addWidget(MemoNot, 1);
    notes->addWidget(L_NotBossaUyari);
    // Where the last edit put its text, so that what goes past the limit is cut from it.
    connect(MemoNot, &QPlainTextEdit::textChanged, this, &Dashboard::MemoNotChange);
    // Filtered for FocusOut, so leaving the note retries a save that failed while typing.
    MemoNot->installEventFilter(this);

    G_Sistemmesaj = new QGroupBox(QStringLiteral("Sistem Mesajı"), tab);
    G_Sistemmesaj->setObjectName(QStringLiteral("G_Sistemmesaj"));
    auto *message = new QVBoxLayout(G_Sistemmesaj);
    auto *Label10 = new ClickableLabel(G_Sistemmesaj, [this] { Label10Click(); }, QStringLiteral("X    "));
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignRight);
    MemoSistemMesaj = new QPlainTextEdit(G_Sistemmesaj);
    MemoSistemMesaj->setObjectName(QStringLiteral("MemoSistemMesaj"));
    MemoSistemMesaj->setReadOnly(true);
    message->addWidget(Label10);
    message->addWidget(MemoSistemMesaj, 1);
    // The message box starts hidden; the envelope icon shows it, and the X label hides it and
    // brings the icon back.
    G_Sistemmesaj->hide();

    I_sistemmesaj = new ClickableLabel(tab, [this] { I_sistemmesajClick(); }, QStringLiteral("✉"));
    I_sistemmesaj->setObjectName(QStringLiteral("I_sistemmesaj"));
    QFont big = I_sistemmesaj->font();
    big.setPointSize(22);
    I_sistemmesaj->setFont(big);
    I_sistemmesaj->setAlignment(Qt::AlignTop);

    layout->addWidget(GYaklasanOdemeler, 3);
    layout->addWidget(GGenelSag, 2);
    layout->addWidget(G_Sistemmesaj, 2);
    layout->addWidget(I_sistemmesaj);
}

bool Dashboard::eventFilter(QObject *watched, QEvent *event)
{
    // The two debt boxes and their figures open the income and the expense screen. The
    // click is used up here, so the box around a figure never opens the screen again.
    // Only a release whose press landed on the same box counts as its click.
    const bool income = watched == m_membersBox || watched == B_UyelerdenGelecek;
    const bool expense = watched == m_invoicesBox || watched == B_OdemeBekleyenFatura;
    // A left press on a box or its figure records which box it was; the press itself is not
    // consumed.
    if (event->type() == QEvent::MouseButtonPress && (income || expense)
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        m_pressedOn = income ? m_membersBox : m_invoicesBox;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (income || expense) {
            const auto *release = static_cast<QMouseEvent *>(event);
            const auto *w = static_cast<QWidget *>(watched);
            // Read before m_pressedOn is cleared. Example: a press on the members box released
            // over the invoices box gives pressedHere false, so nothing opens.
            const bool pressedHere = m_pressedOn == (income ? m_membersBox : m_invoicesBox);
            if (release->button() == Qt::LeftButton)
                m_pressedOn = nullptr;
            // The release must also fall inside the watched widget's own rectangle: dragging off
            // the box before letting go cancels the click.
            if (release->button() == Qt::LeftButton && pressedHere && w->rect().contains(release->position().toPoint())) {
                const std::function<void()> &open = income ? openIncome : openExpense;
                if (open)
                    open();
            }
            // Every release on a debt box or figure is consumed, whichever button or position, so
            // it never reaches the parent box as a second click.
            return true;
        }
    }
    // The charts are read when their tab comes on screen after a refresh, not on every
    // refresh: two statements the manager would not see on the other tabs.
    if (watched == m_chartsTab && event->type() == QEvent::Show && m_chartsStale && m_ctx.session.signedIn())
        runHandler(m_ctx.ui, [this] { refreshCharts(); });
    // The debt chart by keyboard: the arrows choose a bar (the largest on top), Enter or
    // Space opens its statement as a click does.
    if (watched == ChartBorclar) {
        // Gaining focus shows the chosen bar in the highlight colour, and losing it clears the
        // highlight; the chosen index stays as it was.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            chooseDebt(m_chosenDebt, event->type() == QEvent::FocusIn);
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            // Index 0 is the largest debt and is drawn at the top, so Up moves toward index 0;
            // chooseDebt clamps at both ends, so Up on the top bar stays there.
            case Qt::Key_Up: chooseDebt(m_chosenDebt - 1, true); return true;
            case Qt::Key_Down: chooseDebt(m_chosenDebt + 1, true); return true;
            case Qt::Key_Home: chooseDebt(0, true); return true;
            case Qt::Key_End: chooseDebt(int(m_debts.size()) - 1, true); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            // Uses the same index handling as a mouse click, so an empty debt list does nothing.
            case Qt::Key_Space: DebtBarClick(m_chosenDebt); return true;
            default: break;
            }
        }
    }
    // Leaving the note is one more chance to save what could not be saved while typing.
    if (watched == MemoNot && event->type() == QEvent::FocusOut)
        saveNoteIfUnsaved();
    // Events not consumed above, including the focus and show events, go on to the base class.
    return QObject::eventFilter(watched, event);
}

void Dashboard::loadSessionTexts()
{
    // Setting the text fires textChanged; the flag makes MemoNotChange ignore it, so loading
    // neither saves the note nor cuts it.
    m_loadingNote = true;
    MemoNot->setPlainText(m_ctx.session.kisiselAyar.T_KISISEL_NOTU);
    m_loadingNote = false;
    // The shown and saved copies both start as the loaded text, so saveNoteIfUnsaved sees nothing
    // pending and cutNoteToLimit compares against the right text.
    m_shownNote = MemoNot->toPlainText();
    m_savedNote = m_shownNote;
    m_noteSaveFailed = false;
    Label15->setText(QStringLiteral("Kalan Karakter Sayısı: %1").arg(kNoteLimit - MemoNot->toPlainText().size()));
    MemoSistemMesaj->setPlainText(m_ctx.session.pelkoranBilgi.APART_DUYURU);
    G_Sistemmesaj->hide();
    // Each sign-in starts with the message folded into its envelope icon, whatever state the
    // previous session left it in.
    I_sistemmesaj->show();
}

namespace {

// Every chart is made here with the same look and no series; refreshCharts replaces its series and
// axes on each run.
QChartView *chartView(QWidget *parent, const char *name, const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // A chart view never lets its size go below its chart's minimum; a chart's own minimum
    // (all ten account names) would squeeze the figures above it out at 1280 x 720.
    chart->setMinimumSize(QSizeF(200, 150));
    // The axes' numbers as a Turkish reader writes them (15.000).
    chart->setLocale(QLocale(QLocale::Turkish));
    chart->setLocalizeNumbers(true);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(150);
    return view;
}

// Money holds kuruş; the charts plot lira, for example 150075 kuruş as 1500.75.
double lira(Money m) { return double(m.kurus()) / 100.0; }

// A value axis that starts at zero (or below, for a negative cash) and reads in lira.
QValueAxis *liraAxis(double low, double high)
{
    auto *axis = new QValueAxis;
    // Zero is always in the range, and the top is at least 1, so all-zero data still gives a
    // non-empty axis; applyNiceNumbers then rounds the ends outward.
    axis->setRange(std::min(0.0, low), std::max(high, 1.0));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->applyNiceNumbers();
    return axis;
}

} // namespace

void Dashboard::buildCharts(QWidget *tab)
{
    auto *row = new QHBoxLayout(tab);
    m_chartsTab = tab;
    // The tab is filtered for its Show event, which is how stale charts are refreshed when the
    // user opens it.
    tab->installEventFilter(this);
    ChartAylar = chartView(tab, "ChartAylar", QStringLiteral("Son 12 Ay: Gelir, Gider ve Kasa"));
    ChartBorclar = chartView(tab, "ChartBorclar",
                             QStringLiteral("En Büyük 10 Borç (ekstresi: çubuğa tıklayın ya da oklarla seçip Enter)"));
    // Reached by Tab and used by the arrows and Enter, as by the mouse; the frame shows the focus.
    ChartBorclar->setFocusPolicy(Qt::StrongFocus);
    ChartBorclar->setStyleSheet(QStringLiteral("QChartView { border: 2px solid transparent; }"
                                               "QChartView:focus { border: 2px solid palette(highlight); }"));
    ChartBorclar->installEventFilter(this);
    // The monthly chart gets 4 of every 7 units of width and the debt chart 3.
    row->addWidget(ChartAylar, 4);
    row->addWidget(ChartBorclar, 3);
}

void Dashboard::refreshCharts()
{
    const int apart = m_ctx.session.pelkoranBilgi.APART_ID;
    const QDate today = QDate::currentDate();
    // Asks for months from eleven months back through today; lastMonths fills the months missing
    // from the result. Example: rows only for March and June give April and May zero income and
    // expense and March's closing cash.
    const QList<chartmonths::Month> months =
        chartmonths::lastMonths(DashboardStore::months(m_ctx.db.handle(), apart, today.addMonths(-11), today), today, 12);
    m_debts = DashboardStore::largestDebts(m_ctx.db.handle(), apart, 10);
    // Cleared before drawing, so a failure while drawing does not make the Show event retry the
    // same queries.
    m_chartsStale = false;

    const QLocale tr(QLocale::Turkish);
    QChart *chart = ChartAylar->chart();
    chart->removeAllSeries();
    // The old axes are removed too, otherwise each refresh would add another pair beside the
    // previous ones.
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    auto *income = new QBarSet(QStringLiteral("Gelir"));
    auto *expense = new QBarSet(QStringLiteral("Gider"));
    income->setColor(QColor(0x3c, 0x9d, 0x4e));
    expense->setColor(QColor(0xd0, 0x45, 0x3a));
    auto *cash = new QLineSeries;
    cash->setName(QStringLiteral("Kasa"));
    cash->setColor(QColor(0x1f, 0x5f, 0xa8));
    cash->setPointsVisible(true);
    QStringList names;
    double low = 0, high = 0;
    for (int i = 0; i < months.size(); ++i) {
        const chartmonths::Month &m = months.at(i);
        *income << lira(m.income);
        *expense << lira(m.expense);
        // The cash line is placed by index 0–11, so its points line up with the bar categories of
        // the same month.
        cash->append(i, lira(m.cash));
        names << tr.toString(m.month, QStringLiteral("MMM yy"));
        // low follows only cash, the one value that can be negative; high follows all three
        // values, so no bar or point is clipped at the top.
        low = std::min({low, lira(m.cash)});
        high = std::max({high, lira(m.income), lira(m.expense), lira(m.cash)});
    }
    auto *bars = new QBarSeries;
    bars->append(income);
    bars->append(expense);
    chart->addSeries(bars);
    chart->addSeries(cash);
    auto *monthsAxis = new QBarCategoryAxis;
    monthsAxis->append(names);
    monthsAxis->setTruncateLabels(false);
    chart->addAxis(monthsAxis, Qt::AlignBottom);
    QValueAxis *amounts = liraAxis(low, high);
    chart->addAxis(amounts, Qt::AlignLeft);
    // Both series share both axes, so the cash line uses the same lira scale as the bars.
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(monthsAxis);
        series->attachAxis(amounts);
    }

    chart = ChartBorclar->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    auto *owed = new QBarSet(QStringLiteral("Borç"));
    owed->setColor(QColor(0xd0, 0x45, 0x3a));
    QStringList accounts;
    double most = 0;
    // The largest on top: a horizontal bar list draws its first category at the bottom.
    for (qsizetype i = m_debts.size() - 1; i >= 0; --i) {
        const DashboardStore::Debt &d = m_debts.at(i);
        *owed << lira(d.owed);
        // Short enough for the axis at 1280 pixels: the owner's own account by its owner.
        QString name = d.name;
        // An account with memberId 0 has its long owner prefix shortened in place, and the rest of
        // the name is kept.
        if (d.memberId == 0)
            name.replace(QStringLiteral("Ev Sahibinin Borcu - "), QStringLiteral("Ev sahibi "));
        // A long name is cut where the reader can see it was ("…").
        if (name.size() > 20)
            name = name.left(19).trimmed() + QStringLiteral("…");
        accounts << QStringLiteral("%1 %2 %3: %4").arg(d.blockName, d.door, name, formatAmount(d.owed));
        most = std::max(most, lira(d.owed));
    }
    // The bar set's index is turned back into an index into m_debts: with 10 debts, bar 9 (the top
    // one) opens m_debts[0].
    connect(owed, &QBarSet::clicked, this, [this](int index) { DebtBarClick(int(m_debts.size()) - 1 - index); });
    owed->setSelectedColor(QColor(0x1f, 0x5f, 0xa8));
    m_owedBars = owed;
    // Each refresh starts the keyboard choice on the largest debt, highlighted only if the chart
    // already has focus.
    chooseDebt(0, ChartBorclar->hasFocus());
    auto *debtBars = new QHorizontalBarSeries;
    debtBars->append(owed);
    chart->addSeries(debtBars);
    chart->legend()->hide();
    auto *accountAxis = new QBarCategoryAxis;
    accountAxis->append(accounts);
    // The names are what the list is read by: never cut to "...".
    accountAxis->setTruncateLabels(false);
    chart->addAxis(accountAxis, Qt::AlignLeft);
    // The 15% headroom leaves room past the longest bar: a largest debt of 20,000 lira asks for an
    // axis up to 23,000 before nice numbers.
    QValueAxis *owedAxis = liraAxis(0, most * 1.15);
    chart->addAxis(owedAxis, Qt::AlignBottom);
    debtBars->attachAxis(accountAxis);
    debtBars->attachAxis(owedAxis);
}

void Dashboard::chooseDebt(int index, bool shown)
{
    // Before the first refresh there is no bar set, and with no debts the clamp below would have
    // an empty range; both cases leave the choice as it is.
    if (!m_owedBars || m_debts.isEmpty())
        return;
    m_chosenDebt = std::clamp(index, 0, int(m_debts.size()) - 1);
    m_owedBars->deselectAllBars();
    // Only while the keyboard is in the chart: to the mouse user every bar looks alike.
    if (shown)
        m_owedBars->selectBar(int(m_debts.size()) - 1 - m_chosenDebt);
}

void Dashboard::DebtBarClick(int index)
{
    // Guards both the keyboard path, where m_chosenDebt may point into an empty list, and stale
    // indices from the bar set.
    if (index < 0 || index >= m_debts.size())
        return;
    runHandler(m_ctx.ui, [this, index] {
        const DashboardStore::Debt &d = m_debts.at(index);
        // The debt row is turned into the report store's member record, so the statement is read
        // for that block, flat and member.
        const ReportStore::Member member{d.blockId, d.flatId, d.memberId, d.blockName, d.door, d.name, d.owed};
        const ResultSet rs = ReportStore::runningStatement(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, member);
        // The preview is owned by the unique_ptr, maximised, and shown through the context's modal
        // call; it is deleted when the handler returns.
        auto preview = std::make_unique<ReportPreview>(layouts::R_Bireysel2(rs, QDateTime::currentDateTime()), m_ctx.ui,
                                                       ChartBorclar->window());
        preview->setWindowState(Qt::WindowMaximized);
        m_ctx.showModal(preview.get());
    });
}

void Dashboard::BtnBilgiClick()
{
    // A failed figures refresh ends here: the upcoming payments would only fail again
    // with a second message.
    const bool ok = runHandler(m_ctx.ui, [this] {
        const DashboardStore::Figures f = DashboardStore::figures(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID);
        // Flats and workplaces are shown separately and summed for the total-properties label; for
        // example, 40 flats and 6 workplaces give 46.
        lblDaire->setText(QString::number(f.flats));
        lblIsyeri->setText(QString::number(f.workplaces));
        lblEvSahibi->setText(QString::number(f.ownerOccupiers));
        lblKiraci->setText(QString::number(f.tenants));
        LblBos->setText(QString::number(f.vacant));
        if (lblToplamMulkiyet)
            lblToplamMulkiyet->setText(QStringLiteral("Toplam Mülkiyet : %1").arg(f.flats + f.workplaces));
        B_TurkLirasi->setText(formatAmount(f.cash));
        B_UyelerdenGelecek->setText(formatAmount(f.owedByMembers));
        B_OdemeBekleyenFatura->setText(formatAmount(f.unpaidInvoices));
        // The dollar and instalment figures are always reset to zero here; no query fills them.
        B_Dolar->setText(QStringLiteral("0,00"));
        B_TaksitTutar->setText(QStringLiteral("0,00"));
        // The charts are marked stale at every refresh; they are redrawn now only if their tab is
        // on screen, and otherwise on its next Show event.
        m_chartsStale = true;
        if (m_chartsTab->isVisible())
            refreshCharts();
    });
    if (ok)
        BtnYaklasanOdenemeClick();
}

void Dashboard::BtnYaklasanOdenemeClick()
{
    // Offline, the grid keeps whatever it showed last, and the query is not attempted.
    if (!m_ctx.online())
        return;
    runHandler(m_ctx.ui, [this] {
        // The note hint is updated here as well, so it matches the note after sign-in without a
        // keystroke.
        L_NotBossaUyari->setVisible(MemoNot->toPlainText().isEmpty());
        const int days = ComboYaklasanOdemeGun->currentData().toInt();
        const auto rows = DashboardStore::upcomingPayments(m_ctx.db.handle(), m_ctx.session.pelkoranBilgi.APART_ID, days);

        // clear() also drops the column count and headers, which is why the four columns are set
        // again before any row is added.
        m_upcoming->clear();
        m_upcoming->setColumnCount(4);
        if (rows.isEmpty()) {
            m_upcomingEmpty->setText(QStringLiteral("%1 gün içerisinde Elektrik, Su, Telefon, Yakıt Faturası ve Pelkoranın"
                                                    " Taksit Borcu Ödemesi bulunmuyor.").arg(days));
            m_upcomingEmpty->showEmpty(true);
            Label9->hide();
            // With no rows, the grid is left covered and the total hidden; the column layout below
            // is skipped.
            return;
        }
        Money total;
        for (const auto &r : rows) {
            total += r.amount;
            m_upcoming->appendRow({new QStandardItem(r.kind), new QStandardItem(r.detail),
                                   new QStandardItem(r.amount.toDecimalText()), new QStandardItem(formatDate(r.due))});
        }
        m_upcomingEmpty->setText(QString());
        m_upcomingEmpty->showEmpty(false);
        Label9->setText(QStringLiteral("Ödemeler için gereken tutar : %1 TL").arg(formatAmount(total)));
        Label9->show();

        // Spreads the width left over after the fixed parts equally across the four columns; for
        // example, a grid 803 pixels wide gives b = 100 and widths 165, 250, 175 and 175. A narrow
        // grid makes b negative and shrinks every column.
        const int b = (GridYaklasanOdemeler->width() - 403) / 4;
        applyColumns(GridYaklasanOdemeler, m_upcoming,
                     {{QStringLiteral("Tur"), b + 65, Qt::AlignCenter, false, {}},
                      {QStringLiteral("Detay"), b + 150, Qt::AlignLeft | Qt::AlignVCenter, false, {}},
                      {QStringLiteral("Tutar"), b + 75, Qt::AlignRight | Qt::AlignVCenter, false, DisplayFormat::Amount},
                      {QStringLiteral("Tarih"), b + 75, Qt::AlignRight | Qt::AlignVCenter, false, {}}});
        QFont titleFont = GridYaklasanOdemeler->horizontalHeader()->font();
        titleFont.setPointSize(11);
        titleFont.setBold(false);
        GridYaklasanOdemeler->horizontalHeader()->setFont(titleFont);
        GridYaklasanOdemeler->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        // The first payment starts selected, so the grid shows a current row without a click.
        GridYaklasanOdemeler->selectRow(0);
    });
}

void Dashboard::MemoNotChange()
{
    // Ignores the textChanged fired by loading the note and by the cut, so neither causes a save
    // or a second cut.
    if (m_loadingNote || m_trimmingNote)
        return;
    if (MemoNot->toPlainText().size() > kNoteLimit)
        cutNoteToLimit();
    // Read again after a possible cut, so the counter, the session and the save all see the
    // trimmed text.
    const QString note = MemoNot->toPlainText();
    m_shownNote = note;
    Label15->setText(QStringLiteral("Kalan Karakter Sayısı: %1").arg(kNoteLimit - int(note.size())));
    L_NotBossaUyari->setVisible(note.isEmpty());
    // The session copy is updated before the save, so it holds what the user typed even when
    // saving fails.
    m_ctx.session.kisiselAyar.T_KISISEL_NOTU = note;
    // Once a save has failed (and said so), the following keys keep trying without a
    // message each; leaving the note or the program says it again if it still fails.
    saveNote(note, m_noteSaveFailed ? NoteSave::Quiet : NoteSave::Reported);
}

void Dashboard::cutNoteToLimit()
{
    // What the edit put in is what differs from the note as it was before it.
    const QString note = MemoNot->toPlainText();
    // Prefix and suffix scans are bounded by the shorter text, and the suffix scan also stops at
    // the matched prefix, so the two never overlap.
    const int shorter = int(qMin(note.size(), m_shownNote.size()));
    int same = 0;
    while (same < shorter && note.at(same) == m_shownNote.at(same))
        ++same;
    int sameTail = 0;
    while (sameTail < shorter - same && note.at(note.size() - 1 - sameTail) == m_shownNote.at(m_shownNote.size() - 1 - sameTail))
        ++sameTail;
    // The inserted text lies between same and insertedEnd. Example: a 248-character note with 5
    // characters pasted at position 100 gives 253 characters, same = 100, sameTail = 148 and
    // insertedEnd = 105.
    const int insertedEnd = int(note.size()) - sameTail;
    // Cut the tail of what was just typed or pasted, so the text around it stays as it was.
    const int excess = int(note.size()) - kNoteLimit;
    int end = insertedEnd;
    int start = end - excess;
    // When the inserted text is shorter than the overflow, the cut falls back to everything past
    // the limit. In the example, start 102 ≥ 100, so characters 102–104 go and the first two
    // pasted characters stay.
    if (start < same) {
        end = int(note.size());
        start = kNoteLimit;
    }
    // More than one inserted character counts as a paste; a single typed key over the limit is
    // removed without a message.
    const bool pasted = insertedEnd - same > 1;
    // Set around the removal, which fires textChanged again; MemoNotChange returns early during
    // it.
    m_trimmingNote = true;
    QTextCursor cut(MemoNot->document());
    // One undo step with the edit that overflowed.
    cut.joinPreviousEditBlock();
    cut.setPosition(start);
    cut.setPosition(end, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.endEditBlock();
    m_trimmingNote = false;
    // After the removal the cursor sits at start, so the caret lands right after the kept part of
    // the insertion.
    MemoNot->setTextCursor(cut);
    // Typing just stops at the limit; a paste that lost its tail says so, once.
    if (pasted)
        m_ctx.ui.message(QStringLiteral("Bilgi"), QStringLiteral("Karakter sayısı sınırını doldurdunuz. (Maksimum 250 karakter)"));
}

bool Dashboard::saveNote(const QString &note, NoteSave how)
{
    // A failure's message box takes the focus from the note: that is no second try.
    if (m_savingNote)
        return false;
    m_savingNote = true;
    // Captures by reference; it is called only inside this function, while note is still alive.
    const auto save = [&] { DashboardStore::saveNote(m_ctx.db.handle(), m_ctx.session.girisBilgileri.USERID, note); };
    bool saved = false;
    if (how == NoteSave::Reported) {
        saved = runHandler(m_ctx.ui, save);
    } else {
        // The quiet path catches std::exception itself and shows nothing, so typing after a
        // failure is not interrupted by a message on each key.
        try {
            save();
            saved = true;
        } catch (const std::exception &) {
        }
    }
    m_savingNote = false;
    // A success clears the flag, so the next failure is reported again; only successful saves move
    // m_savedNote.
    m_noteSaveFailed = !saved;
    if (saved)
        m_savedNote = note;
    return saved;
}

bool Dashboard::saveNoteIfUnsaved()
{
    // Signed out, or with the editor matching the last saved text, there is nothing to save, and
    // the result is success.
    if (!m_ctx.session.signedIn() || MemoNot->toPlainText() == m_savedNote)
        return true;
    // Always reported, so leaving the note or the program shows a failure that quiet saves hid.
    return saveNote(MemoNot->toPlainText(), NoteSave::Reported);
}

void Dashboard::I_sistemmesajClick()
{
    // The message box and its envelope icon are shown one at a time: opening the box hides the
    // icon.
    G_Sistemmesaj->show();
    I_sistemmesaj->hide();
}

void Dashboard::Label10Click()
{
    // Closing the box brings the icon back, so the message can be opened again.
    G_Sistemmesaj->hide();
    I_sistemmesaj->show();
}
