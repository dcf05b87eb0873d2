#include "app/accessibility/MaskedTextAccessibility.h"

#include "domain/characters/Characters.h"

#include "app/lock/SealedQuickItem.h"

#include <QAccessible>
#include <QQuickItem>
#include <QString>

namespace {

// Qt Quick's interface of a text input, with its text read through the mask while it masks, and
// sealed like every item's.
class MaskedTextInterface : public SealedQuickItem {
public:
    explicit MaskedTextInterface(QQuickItem* item) : SealedQuickItem(item) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (masked())
            state.passwordEdit = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        if (!masked())
            return QAccessibleQuickItem::text(type);
        switch (type) {
        case QAccessible::Value:
            return mask();
        case QAccessible::Description: {
            const QString length = lengthText();
            const QString own = QAccessibleQuickItem::text(type);
            return own.isEmpty() ? length : length + QStringLiteral(". ") + own;
        }
        case QAccessible::Name:
        case QAccessible::Help:
        case QAccessible::Accelerator:
        default:
            return QAccessibleQuickItem::text(type);
        }
    }

    QString text(int startOffset, int endOffset) const override {
        if (!masked())
            return QAccessibleQuickItem::text(startOffset, endOffset);
        return mask().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override {
        return masked() ? int(mask().size()) : QAccessibleQuickItem::characterCount();
    }
    // Over the mask a character is one "•"; any longer piece (word, line, sentence) is the whole
    // mask, which tells nothing of the words inside.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (!masked())
            return QAccessibleQuickItem::textBeforeOffset(offset, boundary, startOffset, endOffset);
        return piece(boundary == QAccessible::CharBoundary ? offset - 1 : -1, boundary, startOffset,
                     endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (!masked())
            return QAccessibleQuickItem::textAfterOffset(offset, boundary, startOffset, endOffset);
        return piece(boundary == QAccessible::CharBoundary ? offset + 1 : -1, boundary, startOffset,
                     endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (!masked())
            return QAccessibleQuickItem::textAtOffset(offset, boundary, startOffset, endOffset);
        return piece(boundary == QAccessible::CharBoundary ? offset : 0, boundary, startOffset, endOffset);
    }

private:
    // TextInput.EchoMode: Normal, NoEcho, Password, PasswordEchoOnEdit. Only Normal shows the text
    // for good; the field that echoes while typing is read as masked throughout.
    bool masked() const {
        const QVariant mode = item() ? item()->property("echoMode") : QVariant();
        return mode.isValid() && mode.toInt() != 0;
    }
    QString clearText() const { return item()->property("text").toString(); }
    // One "•" per UTF-16 unit, like the field's own mask, so that the offsets of the cursor and the
    // selection (which count those units) stay true. NoEcho shows nothing.
    QString mask() const {
        if (item()->property("echoMode").toInt() == 1)
            return QString();
        return QString(clearText().size(), QChar(0x2022));
    }
    // The piece of the mask at `offset`: one "•" for a character, the whole mask otherwise; nothing
    // outside the mask.
    QString piece(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                  int* endOffset) const {
        const QString all = mask();
        const bool character = boundary == QAccessible::CharBoundary;
        if (offset < 0 || offset >= all.size() || (!character && offset != 0)) {
            *startOffset = *endOffset = 0;
            return QString();
        }
        *startOffset = character ? offset : 0;
        *endOffset = character ? offset + 1 : int(all.size());
        return all.mid(*startOffset, *endOffset - *startOffset);
    }
    QString lengthText() const {
        const int count = Characters::count(clearText());
        return count == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count);
    }
};

QAccessibleInterface* maskedTextFactory(const QString& /*className*/, QObject* object) {
    // Asked for the most derived class first; the answer holds for the object's whole life.
    if (object && object->isQuickItemType() && object->inherits("QQuickTextInput"))
        return new MaskedTextInterface(static_cast<QQuickItem*>(object));
    return nullptr;
}

} // namespace

void MaskedTextAccessibility::install() {
    // The factory installed last is asked first; installing the same one again does nothing.
    QAccessible::removeFactory(maskedTextFactory);
    QAccessible::installFactory(maskedTextFactory);
}
