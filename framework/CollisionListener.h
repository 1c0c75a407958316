#pragma once
// Relays the physics contacts of its own object as events carrying the other body's transform. The engine's
// physics answers queries only and reports no contacts yet; whatever reports contacts calls the four entry
// points below.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/Event.h"

namespace Vantor {

class CollisionListener : public engine::Component {
    ENGINE_OBJECT(CollisionListener, engine::Component)

  public:
    Event<engine::Transform*> CollisionEnterEvent;
    Event<engine::Transform*> CollisionExitEvent;
    Event<engine::Transform*> TriggerEnterEvent;
    Event<engine::Transform*> TriggetExitEvent;

    void OnCollisionEnter(engine::Transform* other) { CollisionEnterEvent.Invoke(other); }
    void OnCollisionExit(engine::Transform* other) { CollisionExitEvent.Invoke(other); }
    void OnTriggerEnter(engine::Transform* other) { TriggerEnterEvent.Invoke(other); }
    void OnTriggerExit(engine::Transform* other) { TriggetExitEvent.Invoke(other); }
};

// The same for 2D contacts.
class CollisionListener2D : public engine::Component {
    ENGINE_OBJECT(CollisionListener2D, engine::Component)

  public:
    Event<engine::Transform*> CollisionEnterEvent2D;
    Event<engine::Transform*> CollisionExitEvent2D;
    Event<engine::Transform*> TriggerEnterEvent2D;
    Event<engine::Transform*> TriggetExitEvent2D;

    void OnCollisionEnter2D(engine::Transform* other) { CollisionEnterEvent2D.Invoke(other); }
    void OnCollisionExit2D(engine::Transform* other) { CollisionExitEvent2D.Invoke(other); }
    void OnTriggerEnter2D(engine::Transform* other) { TriggerEnterEvent2D.Invoke(other); }
    void OnTriggerExit2D(engine::Transform* other) { TriggetExitEvent2D.Invoke(other); }
};

}  // namespace Vantor
