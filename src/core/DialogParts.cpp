/*
 * Makes named push buttons and the wizard's Back, Next and Cancel row, widening each wizard button
 * beyond its style's size hint when its caption needs the room.
 */
#include "core/DialogParts.h"

#include <QFontMetrics>
#include <QPushButton>

#include <algorithm>

namespace core {

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

WizardButtons wizardButtons(QWidget* parent)
{
    const WizardButtons b{namedButton(parent, "btnBack", QStringLiteral("< &Sebelumnya")),
                          namedButton(parent, "btnNext", QStringLiteral("&Berikutnya >")),
                          namedButton(parent, "btnCancel", QStringLiteral("Batal"))};
    b.next->setDefault(true);
    for (QPushButton* button : {b.back, b.next, b.cancel}) {
        // The style's own width leaves a caption touching the edges.
        const QFontMetrics metrics(button->font());
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        const int room = metrics.horizontalAdvance(QLatin1Char('M'));
        // The '&' only marks the mnemonic and is not drawn, so it is removed before measuring. The
        // width is then the larger of the style's hint and the caption plus one M on each side.
        button->setMinimumWidth(std::max(button->sizeHint().width(), metrics.horizontalAdvance(caption) + 2 * room));
    }
    return b;
}

}  // namespace core
