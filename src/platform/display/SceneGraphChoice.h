#pragma once

#include <QByteArray>

// Which scene graph draws the windows. Where OpenGL is only a software rasteriser (a machine or a
// virtual display without a GPU: Mesa's llvmpipe, softpipe, swrast), every animation frame has the
// CPU draw the whole window, so an idle screen with a running progress line costs several percent
// of a core; the software scene graph repaints only what changed. The owner's own choice always
// wins: QT_QUICK_BACKEND (e.g. "software") or QSG_RHI_BACKEND (e.g. "opengl") in the environment.
class SceneGraphChoice {
public:
    enum class Choice { Default, Software };

    // Decides before the first window exists (after the QGuiApplication): asks the OpenGL driver for
    // its renderer's name and picks the software scene graph for a software rasteriser.
    static Choice apply();

    // The decision itself, apart from the probe: `renderer` is GL_RENDERER's text (empty when no
    // OpenGL context could be made), `ownerChose` whether the environment already names one.
    static Choice choose(const QByteArray& renderer, bool ownerChose);
    static bool isSoftwareRasterizer(const QByteArray& renderer);
    static bool ownerChose();

private:
    static QByteArray probeRenderer();
};
