#include "platform/display/SceneGraphChoice.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(opengl)
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#endif

// Qt Quick draws with OpenGL by default only on these systems (Direct3D on Windows, Metal on
// Apple systems; phones have a GPU).
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID) && QT_CONFIG(opengl)
#define TESSELY_PROBE_OPENGL 1
#else
#define TESSELY_PROBE_OPENGL 0
#endif

SceneGraphChoice::Choice SceneGraphChoice::apply() {
    if (ownerChose())
        return Choice::Default;
    const Choice choice = choose(probeRenderer(), false);
    if (choice == Choice::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return choice;
}

SceneGraphChoice::Choice SceneGraphChoice::choose(const QByteArray& renderer, bool ownerChose) {
    if (ownerChose || !isSoftwareRasterizer(renderer))
        return Choice::Default;
    return Choice::Software;
}

bool SceneGraphChoice::isSoftwareRasterizer(const QByteArray& renderer) {
    const QByteArray name = renderer.toLower();
    // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), Google's SwiftShader, and
    // Windows' own software renderers.
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                                 "gdi generic", "microsoft basic render driver"})
        if (name.contains(software))
            return true;
    return false;
}

bool SceneGraphChoice::ownerChose() {
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
           !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
}

QByteArray SceneGraphChoice::probeRenderer() {
#if TESSELY_PROBE_OPENGL
    // The driver this loads stays loaded for the window's own context, so the probe costs little
    // more than making one context current.
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(text ? text : "");
    context.doneCurrent();
    return renderer;
#else
    return {};
#endif
}
