#pragma once
// An object built outside the container (a scene component, a long-lived service queued for a
// child context) that receives its dependencies later: Inject runs when its context injects the
// hierarchy, before the context's Initialize step.

namespace engine::di {

class Resolver;

class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(Resolver& resolver) = 0;
};

}  // namespace engine::di
