/*
 * Keeps one process-wide set of context attributes behind a mutex and creates named views. The
 * attributes are independent of any view: setting them replaces the whole set, reading them
 * returns a copy, and a reset restores the defaults.
 */
#include "engine/platform/gl_view.h"

#include <mutex>

#include "engine/base/reset.h"

namespace bw {
namespace {

// Function-local, like the attributes below, so both are ready even when used during static
// initialization.
std::mutex& attrsMutex() {
    static std::mutex m;
    return m;
}

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

const bool registered = [] {
    registerResetHook(800, [] {
        std::lock_guard<std::mutex> lock(attrsMutex());
        contextAttrs() = GLContextAttrs();
    });
    return true;
}();

}  // namespace

GLView* GLView::create(const std::string& viewName) { return createAutoreleased<GLView>(viewName); }

bool GLView::init(const std::string& viewName) {
    viewName_ = viewName;
    return true;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    std::lock_guard<std::mutex> lock(attrsMutex());
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    std::lock_guard<std::mutex> lock(attrsMutex());
    return contextAttrs();
}

}  // namespace bw
