/*
 * Checks how a Material stores named colours and floats, and how a MeshRenderer chooses between a
 * shared material and a copy of its own. The parameters are plain ordered lists, so order,
 * duplicates and the slot that speeds up repeated writes all have rules to keep. The renderer
 * tests write through GetMaterial, which makes the own copy, and then look at the shared material,
 * DrawMaterial and other renderers to see that the write stayed apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldCopy.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

// Gives the names in list order and keeps duplicates, so a parameter appended twice would show up
// twice.
std::vector<std::string> ColorNames(const Material& m) {
    std::vector<std::string> names;
    for (const auto& p : m.colors) {
        names.push_back(p.name);
    }
    return names;
}

TEST(Material, ParametersKeepTheOrderTheyWereFirstSetIn) {
    Material m;
    m.SetColor("_SecondColor", Color(0, 1, 0, 1));
    m.SetColor("_FirstColor", Color(1, 0, 0, 1));
    m.SetColor("_SecondColor", Color(0, 0, 1, 1));  // replaces in place
    m.SetFloat("_Treshold", 4.0f);
    m.SetFloat("_Treshold", -1.5f);

    EXPECT_EQ(ColorNames(m), (std::vector<std::string>{"_SecondColor", "_FirstColor"}));
    EXPECT_EQ(m.GetColor("_SecondColor"), Color(0, 0, 1, 1));
    // Setting the same name again must overwrite its entry, not append a second one.
    ASSERT_EQ(m.floats.size(), 1u);
    EXPECT_FLOAT_EQ(m.GetFloat("_Treshold"), -1.5f);
}

TEST(Material, MissingParametersGiveTheFallbackAndColoursAndFloatsAreSeparate) {
    Material m;
    m.SetFloat("_Value", 2.0f);
    // The same name is present as a float and absent as a colour: the two lists are searched
    // separately.
    EXPECT_TRUE(m.HasFloat("_Value"));
    EXPECT_FALSE(m.HasColor("_Value"));
    EXPECT_EQ(m.GetColor("_Value", Color(0.5f)), Color(0.5f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_FALSE(m.HasFloat("_value"));  // names are case-sensitive
}

TEST(Material, ALaterDuplicateInTheListWins) {
    // As a file may list them; the later entry overrides, as in a JSON object.
    Material m;
    // Assigning the list directly goes around SetFloat, which is how two entries of one name can
    // arise.
    m.floats = {{"_Treshold", 1.0f}, {"_Other", 3.0f}, {"_Treshold", 4.0f}};
    EXPECT_FLOAT_EQ(m.GetFloat("_Treshold"), 4.0f);
    // SetFloat has to write the entry that GetFloat reads, the last one. Writing the first would
    // leave 4 as the visible value.
    m.SetFloat("_Treshold", -4.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Treshold"), -4.0f);
}

// A slot must never write where SetFloat by name would not: after the list changed under it, or on
// another material, it searches again.
TEST(Material, AFloatSlotWritesWhereSetFloatByNameWould) {
    Material m;
    m.floats = {{"_Treshold", 4.0f}, {"_Rotation_Degrees", 0.0f}};
    Material::FloatSlot slot;
    // The first write has to find the entry; the second goes through a slot that has already been
    // used for this list.
    m.SetFloat(slot, "_Treshold", 1.0f);
    m.SetFloat(slot, "_Treshold", 2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Treshold"), 2.0f);

    // The list replaced by one with a later duplicate (as a file may list it): the later entry wins.
    m.floats = {{"_Treshold", 0.0f}, {"_Other", 3.0f}, {"_Treshold", 5.0f}};
    // The slot last wrote entry 0, and entry 0 still carries the right name. Checking only that
    // name would write there, while GetFloat reads entry 2; entry 0 must therefore keep its 0.
    m.SetFloat(slot, "_Treshold", -1.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Treshold"), -1.0f);
    EXPECT_FLOAT_EQ(m.floats[0].value, 0.0f);

    // Copied into from a material of the same size whose later entry has the name: only the copy tells.
    m.floats = {{"_Treshold", 0.0f}, {"_Other", 3.0f}, {"_More", 5.0f}};
    // Brings the slot back to entry 0 before the list is copied over.
    m.SetFloat(slot, "_Treshold", 1.0f);
    Material other;
    other.floats = {{"_Treshold", 7.0f}, {"_Other", 8.0f}, {"_Treshold", 9.0f}};
    // The copied list also has three entries and the same name at entry 0, so neither size nor
    // name reveals the change. The write must reach entry 2, leaving 7 in entry 0. The function
    // passed in maps each object reference to itself.
    engine::CopyFields(other, m, [](engine::Object* o) { return o; });
    m.SetFloat(slot, "_Treshold", -2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Treshold"), -2.0f);
    EXPECT_FLOAT_EQ(m.floats[0].value, 7.0f);

    // The same slot on another material.
    other.SetFloat(slot, "_Treshold", 0.25f);
    EXPECT_FLOAT_EQ(other.GetFloat("_Treshold"), 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Treshold"), -2.0f);

    // A parameter missing until the slot adds it, then others added after it.
    Material fresh;
    Material::FloatSlot added;
    fresh.SetFloat(added, "_Treshold", 3.0f);
    // Appending may move the vector's storage, so the slot must still reach its parameter
    // afterwards. The size of 2 shows that it did not add the name again.
    fresh.SetFloat("_Later", 1.0f);
    fresh.SetFloat(added, "_Treshold", 6.0f);
    EXPECT_FLOAT_EQ(fresh.GetFloat("_Treshold"), 6.0f);
    EXPECT_EQ(fresh.floats.size(), 2u);
}

TEST(Material, CloneCopiesEverythingAndStaysApart) {
    Material original;
    original.SetName("hex");
    original.shader = "hex_cell";
    original.color = Color(0.2f, 0.3f, 0.4f, 1.0f);
    original.SetColor("_FirstColor", Color(1, 0, 0, 1));
    original.SetFloat("_Treshold", 4.0f);

    auto copy = original.Clone();
    EXPECT_EQ(copy->Name(), "hex");
    EXPECT_EQ(copy->shader, "hex_cell");
    EXPECT_EQ(copy->color, original.color);
    EXPECT_EQ(copy->GetColor("_FirstColor"), Color(1, 0, 0, 1));
    // The copy has equal contents but is an object in its own right, with its own id.
    EXPECT_NE(copy->InstanceId(), original.InstanceId());

    // Writes one existing and one new parameter on the copy, so that both kinds of change are seen
    // to stay off the original.
    copy->SetFloat("_Treshold", -4.0f);
    copy->SetColor("_SecondColor", Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(original.GetFloat("_Treshold"), 4.0f);
    EXPECT_FALSE(original.HasColor("_SecondColor"));
}

// Makes scene the active one during a test and clears it again before the member is destroyed.
// MakeRenderer points each renderer at the same shared material, without giving it a copy of its
// own.
class MeshRendererMaterial : public ::testing::Test {
  protected:
    MeshRendererMaterial() { engine::Scene::SetActive(&scene); }
    ~MeshRendererMaterial() override { engine::Scene::SetActive(nullptr); }

    engine::Scene scene;
    Material shared;

    MeshRenderer* MakeRenderer(const char* name) {
        auto* r = scene.CreateGameObject(name)->AddComponent<MeshRenderer>();
        r->sharedMaterial = &shared;
        return r;
    }
};

TEST_F(MeshRendererMaterial, EachRendererGetsItsOwnCopyOnFirstUse) {
    shared.SetFloat("_Treshold", 4.0f);
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");
    // Drawing does not create a copy: until GetMaterial is called the shared material itself is
    // used.
    EXPECT_EQ(a->DrawMaterial(), &shared);

    Material* own = a->GetMaterial();
    EXPECT_NE(own, &shared);
    EXPECT_EQ(a->GetMaterial(), own);  // the same copy from then on
    EXPECT_EQ(a->DrawMaterial(), own);
    own->SetFloat("_Treshold", -4.0f);

    EXPECT_FLOAT_EQ(shared.GetFloat("_Treshold"), 4.0f);
    EXPECT_EQ(b->DrawMaterial(), &shared);
    // The first GetMaterial of b copies the shared material, which still holds 4 because a wrote
    // to its own copy.
    EXPECT_FLOAT_EQ(b->GetMaterial()->GetFloat("_Treshold"), 4.0f);
    EXPECT_NE(b->GetMaterial(), own);
}

TEST_F(MeshRendererMaterial, ARendererWithoutMaterialGetsAPlainLitOne) {
    auto* r = scene.CreateGameObject("Plain")->AddComponent<MeshRenderer>();
    // DrawMaterial only reports what there is, here nothing; GetMaterial is the call that creates
    // a material.
    EXPECT_EQ(r->DrawMaterial(), nullptr);
    Material* own = r->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->shader, "lit");
    EXPECT_EQ(own->color, Color(1.0f));
}

TEST_F(MeshRendererMaterial, ANewSharedMaterialReplacesTheOwnCopy) {
    MeshRenderer* r = MakeRenderer("A");
    // Forces an own copy into being, so that SetSharedMaterial has one to discard.
    r->GetMaterial()->SetFloat("_Treshold", 0.0f);
    Material other;
    r->SetSharedMaterial(&other);
    EXPECT_FALSE(r->HasOwnMaterial());
    EXPECT_EQ(r->DrawMaterial(), &other);
}

TEST_F(MeshRendererMaterial, ACopiedObjectSharesTheAssetButNotTheOwnCopy) {
    MeshRenderer* original = MakeRenderer("Cell");
    original->mesh = "hex";
    original->GetMaterial()->SetFloat("_Treshold", 0.0f);

    engine::GameObject* copy = engine::Instantiate(*original->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->mesh, "hex");
    EXPECT_EQ(copied->sharedMaterial, &shared);
    EXPECT_FALSE(copied->HasOwnMaterial());
    // Gives the copied renderer its own material now; the original's own value of 0 must not
    // follow it.
    copied->GetMaterial()->SetFloat("_Treshold", 2.0f);
    EXPECT_FLOAT_EQ(original->GetMaterial()->GetFloat("_Treshold"), 0.0f);
}

TEST(SkinnedMeshRenderer, IsFoundAsAMeshRenderer) {
    engine::Scene scene;
    engine::GameObject* figure = scene.CreateGameObject("Figure");
    auto* skinned = figure->AddComponent<engine::SkinnedMeshRenderer>();
    // A lookup by the base type also finds a derived component and returns that same object.
    EXPECT_EQ(figure->GetComponent<MeshRenderer>(), skinned);
    // Compares addresses: the name must lead to the very type object that StaticType returns.
    EXPECT_EQ(engine::TypeRegistry::Find("SkinnedMeshRenderer"), &engine::SkinnedMeshRenderer::StaticType());
}

}  // namespace
