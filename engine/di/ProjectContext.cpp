/*
 * A context without a parent, whose hierarchy is a scene, not a root object.
 */
#include "engine/di/ProjectContext.h"

namespace engine::di {

ProjectContext::ProjectContext(Application* app, Scene* scene) : Context("Project") {
    SetApplication(app);
    SetHierarchy(scene, nullptr);
}

}  // namespace engine::di
