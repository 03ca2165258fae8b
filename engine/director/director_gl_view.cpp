// The director's GL view, kept apart from the frame loop: the view is a
// platform object and needs none of the director's own state.
#include "engine/base/ref.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/platform/gl_view.h"

namespace bw {
namespace {

RefPtr<GLView>& currentView() {
    static RefPtr<GLView> view;
    return view;
}

const bool registered = [] {
    registerResetHook(800, [] { currentView().reset(); });
    return true;
}();

}  // namespace

GLView* Director::getOpenGLView() const { return currentView().get(); }

void Director::setOpenGLView(GLView* view) { currentView().reset(view); }

}  // namespace bw
