/*
 * Fills a combo box with the standard colours, each with a swatch and with its stored name as item
 * data. A last entry with no data opens the custom chooser. Any colour not in the list is inserted
 * just before that last entry, so the last index is always the custom one. m_last remembers the
 * latest real colour, which is restored when the chooser is cancelled.
 */
#include "definitions/ColourBox.h"

#include "ui/conventions/ColourText.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // Drawn one pixel in from each edge so the whole 1-pixel border stays inside the pixmap.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

} // namespace

ColourBox::ColourBox(QWidget *parent) : QComboBox(parent)
{
    setIconSize(QSize(28, 14));
    for (const QString &name : standardColourNames())
        addItem(swatch(colourFromText(name)), colourDisplayName(name), name);
    addItem(QStringLiteral("Özel Renk..."));
    connect(this, &QComboBox::activated, this, &ColourBox::chosen);
}

int ColourBox::indexOfText(const QString &text) const
{
    for (int i = 0; i < customEntry(); ++i)
        if (itemData(i).toString().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ColourBox::addColour(const QString &text, int at)
{
    insertItem(at, swatch(colourFromText(text)), colourDisplayName(text), text);
}

void ColourBox::setColourText(const QString &text, const QString &fallback)
{
    // A readable text is kept as written, so saving writes it back unchanged.
    const QString shown = colourFromText(text).isValid() ? text.trimmed() : fallback;
    int index = indexOfText(shown);
    if (index < 0) {
        index = customEntry();
        addColour(shown, index);
    }
    setCurrentIndex(index);
    m_last = index;
}

QString ColourBox::colourText() const
{
    // The custom entry and an empty selection both give an empty string.
    return currentIndex() >= 0 && currentIndex() < customEntry() ? itemData(currentIndex()).toString() : QString();
}

void ColourBox::chosen(int index)
{
    if (index != customEntry()) {
        m_last = index;
        return;
    }
    const QColor current = m_last >= 0 ? colourFromText(itemData(m_last).toString()) : QColor(Qt::white);
    const std::optional<QColor> picked = m_chooser ? m_chooser(current) : std::nullopt;
    // A cancel or an invalid colour returns to m_last; if m_last is -1, the box is left with no
    // selection.
    if (!picked || !picked->isValid()) {
        setCurrentIndex(m_last);
        return;
    }
    setColourText(colourToText(*picked), QString());
}
