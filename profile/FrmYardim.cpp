/*
 * Builds the welcome screen: eight numbered tiles, each opening one working screen through the
 * openScreen callback, and a "Bir daha gösterme" checkbox. A table gives each tile's title, object
 * name, text, handler and badge colour, and the constructor turns each entry into a group box, two
 * per row. Closing the screen by any route goes through done, which saves the checkbox's choice
 * once.
 */
#include "profile/FrmYardim.h"

#include "ui/Handler.h"
#include "ui/conventions/ClickableLabel.h"
#include "db/Database.h"
#include "profile/ProfileStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One tile's data: the group title, the text label's object name, its text, the member function a
// click runs and the badge colour. The strings are read as UTF-8.
struct Tile {
    const char *title;
    const char *label;
    const char *text;
    void (TFrmYardim::*handler)();
    QColor colour;
};

// The step's number on a round badge in the colour of its kind of work.
QPixmap stepPicture(int step, const QColor &colour)
{
    // A transparent 56-pixel square. The circle is inset 3 pixels on each side with a 50-pixel
    // diameter and outlined in a darker shade of the fill, and the number is centred over the
    // whole square in white.
    QPixmap pm(56, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(3, 3, 50, 50));
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(step));
    return pm;
}

} // namespace

TFrmYardim::TFrmYardim(AppContext &ctx, QWidget *parent) : WorkingScreen(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmYardim"));
    setWindowTitle(QStringLiteral("Yardım Ekranı"));

    auto *heading = new QLabel(QStringLiteral("Hoşgeldin"), this);
    heading->setObjectName(QStringLiteral("LHosgeldin"));
    QFont big = heading->font();
    big.setPointSize(20);
    big.setBold(true);
    heading->setFont(big);
    auto *subHeading = new QLabel(QStringLiteral("Hadi beraber programa göz atalım."), this);
    subHeading->setObjectName(QStringLiteral("LGozAtalim"));
    QFont sub = subHeading->font();
    sub.setPointSize(12);
    subHeading->setFont(sub);

    const Tile tiles[] = {
        {"1 - Ayarlar", "Label4", "Pelkoran/site adına bir kaç ayarlar bulunuyor.  Hadi bunlara bir göz atalım.",
         &TFrmYardim::Label4Click, QColor(0x54, 0x6e, 0x7a)},
        {"2 - Blok Daire İşlemleri", "Label9", "Blok ve daire tanımlamasını yapabilirsin.", &TFrmYardim::Label9Click,
         QColor(0x6d, 0x4c, 0x41)},
        {"3 - Üye İşlemleri", "Label8", "Tanımladığınız dairelere oturan kişileri tanımlama zamanı.",
         &TFrmYardim::Label8Click, QColor(0x00, 0x83, 0x8f)},
        {"4 - Üye Borçlandırma", "Label7",
         "Tanımlama işleminiz bitti. Kişilere aidat,demirbaş veya borçlandırma girebilirsin.", &TFrmYardim::Label7Click,
         QColor(0x6a, 0x1b, 0x9a)},
        {"5 - Fatura Girişi", "Label6",
         "Pelkoran yada bloklarda bulunan tesisatların gelen faturalarını girebilirsin. Yakıt faturalarını da üyelere "
         "bölüştürebilirsin.",
         &TFrmYardim::Label6Click, QColor(0xef, 0x6c, 0x00)},
        {"6 - Gider", "Label5", "Pelkoran giderlerini ve fatura ödemelerinizi yapabilirsiniz.", &TFrmYardim::Label5Click,
         QColor(0xc6, 0x28, 0x28)},
        {"7 - Gelir", "Label3", "Üyelerin ödeme yaptıklarında girildiği ekrandır. ", &TFrmYardim::Label3Click,
         QColor(0x2e, 0x7d, 0x32)},
        {"8 - Raporlama", "Label10",
         "Yaptığınız işlemleri ve/veya üye ile ilgili işlemlerin raporlamasını yapabilirsiniz. Ayrıca üyelere SMS "
         "atabilirsiniz.",
         &TFrmYardim::Label10Click, QColor(0x15, 0x65, 0xc0)},
    };

    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    int step = 0;
    for (const Tile &t : tiles) {
        auto *group = new QGroupBox(QString::fromUtf8(t.title), this);
        group->setObjectName(QStringLiteral("GroupAdim%1").arg(step + 1));
        group->setFixedSize(360, 112);
        auto *row = new QHBoxLayout(group);
        // The member pointer is copied out so both lambdas capture it by value; the picture and
        // the text run the same handler.
        const auto handler = t.handler;
        auto *picture = new ClickableLabel(group, [this, handler] { (this->*handler)(); });
        picture->setPixmap(stepPicture(step + 1, t.colour));
        picture->setFixedSize(56, 56);
        auto *text = new ClickableLabel(group, [this, handler] { (this->*handler)(); }, QString::fromUtf8(t.text));
        text->setObjectName(QLatin1String(t.label));
        // Each step is reached by Tab and opened by Enter or Space.
        text->takeKeyboard();
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(picture, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        // Two tiles per row: steps 0 and 1 fill row 0, step 5 goes to row 2, column 1, and eight
        // tiles make four rows.
        grid->addWidget(group, step / 2, step % 2);
        ++step;
    }

    CheckGosterme = new QCheckBox(QStringLiteral("Bir daha gösterme"), this);
    CheckGosterme->setObjectName(QStringLiteral("CheckGosterme"));

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading);
    layout->addWidget(subHeading);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(CheckGosterme);
}

void TFrmYardim::open(const char *screen)
{
    // openScreen may be unset, and then a click does nothing; the target screen's class name is
    // passed as the key.
    if (openScreen)
        openScreen(QLatin1String(screen));
}

void TFrmYardim::Label4Click() { open("TFrmAyarlar"); }
void TFrmYardim::Label9Click() { open("TFrmBlokDaire"); }
void TFrmYardim::Label8Click() { open("TFrmUyeGirisi"); }
void TFrmYardim::Label7Click() { open("TFrmAidatFatura"); }
void TFrmYardim::Label6Click() { open("TFrmFatura"); }
void TFrmYardim::Label5Click() { open("TFrmGider"); }
void TFrmYardim::Label3Click() { open("TFrmGelir"); }
void TFrmYardim::Label10Click() { open("TFrmRaporlama"); }

void TFrmYardim::done(int result)
{
    // Every way of closing (Esc, the title bar, a caller's reject) ends here; the flag is
    // written once.
    if (!m_closed) {
        m_closed = true;
        // FormClose runs before the base class finishes closing, while CheckGosterme can still be
        // read.
        runHandler(m_ctx.ui, [this] { FormClose(); });
    }
    WorkingScreen::done(result);
}

void TFrmYardim::FormClose()
{
    // Unchecked means nothing is stored, so the screen keeps appearing. When checked, the database
    // setting is turned off and the session's APART_YARDIM is set to 1 to match it.
    if (!CheckGosterme->isChecked())
        return;
    ProfileStore::turnWelcomeOff(m_ctx.db.handle(), m_ctx.session.girisBilgileri.APART_ID);
    m_ctx.session.pelkoranBilgi.APART_YARDIM = 1;
}
