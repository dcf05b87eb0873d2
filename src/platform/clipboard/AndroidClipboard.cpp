/*
 * Puts a secret on Android's clipboard through JNI, recognises it later and empties the clipboard.
 * setSecretText builds a clip, marks it sensitive, hands it to the system's clipboard manager and
 * then remembers the text. holdsOwnSecret compares the current clip with what was remembered, and
 * clear forgets it again.
 */
#include "platform/clipboard/AndroidClipboard.h"

#ifdef Q_OS_ANDROID

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJniObject>

// Checked against Android's reference for ClipboardManager.setPrimaryClip, ClipData.newPlainText
// and ClipDescription.EXTRA_IS_SENSITIVE ("android.content.extra.IS_SENSITIVE", API 33; older
// systems ignore the extra).
namespace {

// The object comes back typed as plain Object, as getSystemService declares it; callers reach the
// manager's methods by name and signature. They fetch it anew on each call, so no reference is
// kept between copies.
QJniObject clipboardManager() {
    const QJniObject context = QNativeInterface::QAndroidApplication::context();
    const QJniObject name = QJniObject::fromString(QStringLiteral("clipboard"));
    return context.callObjectMethod("getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;",
                                    name.object<jstring>());
}

} // namespace

void AndroidClipboard::setSecretText(const QString& text) {
    QJniObject manager = clipboardManager();
    // Returning here leaves m_secret and m_placed as they were, since nothing new reached the
    // clipboard.
    if (!manager.isValid())
        return;
    // holdsOwnSecret looks for this same label, so the two literals must stay equal.
    const QJniObject label = QJniObject::fromString(QStringLiteral("Tessely"));
    const QJniObject value = QJniObject::fromString(text);
    QJniObject clip = QJniObject::callStaticObjectMethod(
        "android/content/ClipData", "newPlainText",
        "(Ljava/lang/CharSequence;Ljava/lang/CharSequence;)Landroid/content/ClipData;", label.object(),
        value.object());
    QJniObject extras("android/os/PersistableBundle");
    const QJniObject key = QJniObject::fromString(QStringLiteral("android.content.extra.IS_SENSITIVE"));
    extras.callMethod<void>("putBoolean", "(Ljava/lang/String;Z)V", key.object<jstring>(), jboolean(true));
    QJniObject description = clip.callObjectMethod("getDescription", "()Landroid/content/ClipDescription;");
    // The mark has to be on the description before setPrimaryClip, which hands the clip to the
    // system as it is at that moment.
    description.callMethod<void>("setExtras", "(Landroid/os/PersistableBundle;)V", extras.object());
    manager.callMethod<void>("setPrimaryClip", "(Landroid/content/ClipData;)V", clip.object());
    m_secret = text;
    m_placed = true;
}

bool AndroidClipboard::holdsOwnSecret() const {
    // Android gives no owner: our clip is the one still labelled by us with the same text.
    if (!m_placed)
        return false;
    QJniObject manager = clipboardManager();
    QJniObject clip = manager.callObjectMethod("getPrimaryClip", "()Landroid/content/ClipData;");
    // A null clip, which an empty clipboard gives, counts as not ours.
    if (!clip.isValid())
        return false;
    QJniObject description = clip.callObjectMethod("getDescription", "()Landroid/content/ClipDescription;");
    const QString label = description.callObjectMethod("getLabel", "()Ljava/lang/CharSequence;").toString();
    // newPlainText makes a clip with exactly one item, so the first item holds the whole text.
    const QJniObject item = clip.callObjectMethod("getItemAt", "(I)Landroid/content/ClipData$Item;", jint(0));
    const QString text = item.callObjectMethod("getText", "()Ljava/lang/CharSequence;").toString();
    return label == QLatin1String("Tessely") && text == m_secret;
}

void AndroidClipboard::clear() {
    QJniObject manager = clipboardManager();
    // clearPrimaryClip: API 28 and later.
    if (manager.isValid())
        manager.callMethod<void>("clearPrimaryClip", "()V");
    // Forgotten even when no manager was found; from here on holdsOwnSecret answers false without
    // asking Android.
    m_secret.clear();
    m_placed = false;
}

#endif
