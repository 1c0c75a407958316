#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<GameObject*> UiObjectsInDrawOrder(const Canvas& canvas) {
    std::vector<GameObject*> out;
    canvas.gameObject()->Walk([&](GameObject* go) {
        if (!go->IsAlive() || !go->ActiveInHierarchy()) {
            return false;
        }
        out.push_back(go);
        return true;
    });
    return out;
}

void UpdateUiLayout(Scene& scene) {
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        canvas->ApplyScreen();
        for (GameObject* go : UiObjectsInDrawOrder(*canvas)) {
            if (const auto* rect = go->GetComponent<RectTransform>()) {
                rect->UpdateLayout();
            }
        }
    }
}

std::vector<Image*> ui_detail::RaycastLaidOut(Scene& scene, Vec2 screenPoint) {
    std::vector<Image*> hits;
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        for (GameObject* go : UiObjectsInDrawOrder(*canvas)) {
            const auto* rect = go->GetComponent<RectTransform>();
            if (rect == nullptr) {
                continue;
            }
            for (Image* image : go->GetComponents<Image>()) {
                if (image->Enabled() && image->raycastTarget &&
                    rect->BoundsOnScreen().Contains(screenPoint)) {
                    hits.push_back(image);
                }
            }
        }
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::vector<Image*> RaycastUi(Scene& scene, Vec2 screenPoint) {
    UpdateUiLayout(scene);
    return ui_detail::RaycastLaidOut(scene, screenPoint);
}

bool IsPointerOverUi(Scene& scene, Vec2 screenPoint) {
    return !RaycastUi(scene, screenPoint).empty();
}

}  // namespace engine
