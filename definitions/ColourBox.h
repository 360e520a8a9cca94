#pragma once

#include <QColor>
#include <QComboBox>
#include <functional>
#include <optional>

// A colour choice that holds the colour as the settings store it: the standard colours by
// name with a swatch, any other colour as "$00BBGGRR", and a last entry that asks for a
// colour of one's own.
class ColourBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColourBox(QWidget *parent = nullptr);

    // Asked when the last entry is chosen; nullopt keeps the colour as it was.
    void setCustomChooser(std::function<std::optional<QColor>(const QColor &current)> chooser)
    {
        m_chooser = std::move(chooser);
    }

    // Shows a stored colour text; an unreadable one shows as the given fallback.
    void setColourText(const QString &text, const QString &fallback);
    QString colourText() const;

private:
    void chosen(int index);
    int customEntry() const { return count() - 1; }
    int indexOfText(const QString &text) const;
    void addColour(const QString &text, int at);

    std::function<std::optional<QColor>(const QColor &)> m_chooser;
    int m_last = -1;
};
