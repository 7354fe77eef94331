/*
 * Lists the grass services in an order that matters, mixing components placed in the scene with
 * single shared objects made by the container.
 */
#include "game/installers/GrassInstaller.h"

#include "world/grass/GrassBendTextures.h"
#include "world/grass/GrassBender.h"
#include "world/grass/GrassCell.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMap.h"
#include "world/grass/GrassMapSaver.h"
#include "world/grass/GrassMaterialFactory.h"
#include "world/grass/GrassMeshGen.h"
#include "world/grass/GrassNoiseGen.h"

#include "engine/di/Container.h"

namespace game {

void GrassInstaller::InstallBindings(engine::di::Container& c) {
    // The plural lookup binds all the cells found, whereas the manager, bender, bend textures and
    // map are each looked up as one component.
    c.Bind<GrassCell>().FromComponentsInHierarchy();
    c.BindInterfacesTo<GrassManager>().FromComponentInHierarchy();
    // Exposed through the factory interface alone, unlike the neighbours bound to all their
    // interfaces.
    c.Bind<IGrassMaterialFactory>().To<GrassMaterialFactory>().AsSingle();
    c.BindInterfacesTo<GrassMeshGen>().AsSingle();
    c.BindInterfacesTo<GrassNoiseGen>().AsSingle();
    c.BindInterfacesTo<GrassMapSaver>().AsSingle();
    c.BindInterfacesTo<GrassBender>().FromComponentInHierarchy();
    c.BindInterfacesTo<GrassBendTextures>().FromComponentInHierarchy();
    c.BindInterfacesTo<GrassMap>().FromComponentInHierarchy();
}

}  // namespace game
