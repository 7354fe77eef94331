#pragma once
// A class lists the interfaces it is bound by: `using Interfaces = di::Interfaces<IHeroFacade,
// di::ITickable>;`. BindInterfacesTo<T>() and BindInterfacesAndSelfTo<T>() read this list, since
// C++ cannot find a class's bases by itself.

namespace engine::di {

template <typename... I>
struct Interfaces {};

template <typename T>
concept HasInterfaces = requires {
    typename T::Interfaces;
};

}  // namespace engine::di
