/*
 * Checks where nodes end up in world space and which opacity and colour reach them when the tree
 * is drawn. The first tests need no renderer: they set anchor, scale, rotation and position and
 * compare bounding boxes and converted points with values worked out by hand. The later ones visit
 * a tree with a software renderer, where recording nodes keep the transform, opacity and colour
 * handed to draw. Rotation is in degrees and clockwise, in a space whose y axis points up.
 */
#include "render/Renderer.h"
#include "support/EngineTestSupport.h"

#include <SDL.h>

#include <cmath>
#include <memory>

namespace yb {
namespace {

using test::EngineTest;

// The settings of one node with a content size of 100 x 50, and the box expected in its parent's
// space. The name becomes part of the test name, so it has to be unique and free of spaces.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX;
    float scaleY;
    float rotation;
    Vec2 position;
    Rect expected;
};

std::string caseName(const ::testing::TestParamInfo<BoxCase>& info)
{
    return info.param.name;
}

class BoundingBoxTest : public EngineTest, public ::testing::WithParamInterface<BoxCase> { };

TEST_P(BoundingBoxTest, ContentRectangleInParentSpace)
{
    const BoxCase& c = GetParam();
    RefPtr<Node> node = Node::create();
    node->setContentSize({ 100, 50 });
    node->setAnchorPoint(c.anchor);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setPosition(c.position);
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3);
    EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3);
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
}

// The box starts at position minus anchor times scaled size: "centred" gives 10 - 50 = -40 and 20
// - 25 = -5. A negative scale still has to yield a positive width, running from -100 to 0. In
// "clockwiseQuarter" the corner (100, 0) goes to (0, -100) and (0, 50) goes to (50, 0), hence a
// box of 50 x 100 below the origin.
INSTANTIATE_TEST_SUITE_P(Cases, BoundingBoxTest,
    ::testing::Values(BoxCase { "plain", { 0, 0 }, 1, 1, 0, { 10, 20 }, { 10, 20, 100, 50 } },
        BoxCase { "centred", { 0.5f, 0.5f }, 1, 1, 0, { 10, 20 }, { -40, -5, 100, 50 } },
        BoxCase { "scaledAboutAnchor", { 0.5f, 0.5f }, 2, 2, 0, { 0, 0 }, { -100, -50, 200, 100 } },
        BoxCase { "flipped", { 0, 0 }, -1, 1, 0, { 0, 0 }, { -100, 0, 100, 50 } },
        BoxCase { "clockwiseQuarter", { 0, 0 }, 1, 1, 90, { 0, 0 }, { 0, -100, 50, 100 } },
        BoxCase { "quarterAboutCentre", { 0.5f, 0.5f }, 1, 1, 90, { 5, 5 }, { -20, -45, 50, 100 } }),
    caseName);

// The labels tell which coordinate failed, since a failure is reported at this line and not at the
// caller's.
void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

TEST_F(EngineTest, RotationIsClockwiseAboutTheAnchor)
{
    // An arrow anchored at its right end points along -x; turned by 30 degrees
    // clockwise it points up and to the left, along (-cos 30, sin 30).
    RefPtr<Node> arrow = Node::create();
    arrow->setContentSize({ 200, 20 });
    arrow->setAnchorPoint({ 1, 0.5f });
    arrow->setPosition(621, 414);
    arrow->setRotation(30);
    const float radians = 30 * 3.14159265f / 180;
    // (0, 10) is the middle of the left end, 200 units from the anchor: 621 - 173.2 = 447.8 and
    // 414 + 100 = 514.
    expectNear(arrow->convertToWorldSpace({ 0, 10 }), { 621 - 200 * std::cos(radians), 414 + 200 * std::sin(radians) });
    // This point is the anchor itself, 200 * 1 and 20 * 0.5, so it lands on the position whatever
    // the rotation.
    expectNear(arrow->convertToWorldSpace({ 200, 10 }), { 621, 414 });
}

TEST_F(EngineTest, NestedTransformsConvertBothWays)
{
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setContentSize({ 4, 4 });
    child->setAnchorPoint({ 0.5f, 0.5f });
    parent->addChild(child);
    // The child's centre: (10, 0) scaled to (20, 0), turned clockwise to (0, -20).
    expectNear(child->convertToWorldSpace({ 2, 2 }), { 100, 80 });
    expectNear(child->convertToNodeSpace({ 100, 80 }), { 2, 2 });
    const Vec2 somewhere(37.5f, -12.25f);
    // Going there and back must return an arbitrary point, which holds only if the inverse undoes
    // both nodes' transforms in the reverse order.
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(somewhere)), somewhere);
    // From the parent's side, taking off the position gives (0, -20), turning back gives (20, 0)
    // and halving gives (10, 0), the child's position.
    expectNear(parent->convertToNodeSpace({ 100, 80 }), { 10, 0 });
}

struct CascadeCase {
    const char* name;
    bool grandparentCascades;
    bool parentCascades;
    std::uint8_t expectedOpacity;
    Color3B expectedColor;
};

std::string cascadeName(const ::testing::TestParamInfo<CascadeCase>& info)
{
    return info.param.name;
}

/// Draws nothing; keeps what the last visit handed it.
class RecordingNode : public Node {
public:
    static RecordingNode* create() { return createWith<RecordingNode>(); }
    void draw(const DrawContext& context) override
    {
        // Optional: a node without a log still records its own values.
        if (drawLog) {
            drawLog->push_back(this);
        }
        drawn = true;
        opacity = context.opacity;
        color = context.color;
        // Where the node's local origin lands after all the transforms above it and its own.
        worldOrigin = context.transform.apply({ 0, 0 });
    }

    std::vector<const RecordingNode*>* drawLog = nullptr;
    // Tells a node that was never drawn from one drawn with the values the fields start with.
    bool drawn = false;
    std::uint8_t opacity = 0;
    Color3B color;
    Vec2 worldOrigin;

protected:
    friend class Node;
    RecordingNode() = default;
};

/// A software renderer on a small surface; no window or video device needed.
class VisitTest : public EngineTest {
protected:
    // A failed assertion here ends SetUp early and skips the test body, but TearDown still runs,
    // so the pointers start as null.
    void SetUp() override
    {
        EngineTest::SetUp();
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_surface, nullptr);
        m_sdlRenderer = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_sdlRenderer, nullptr);
        m_renderer = std::make_unique<Renderer>(m_sdlRenderer);
    }
    void TearDown() override
    {
        // Taken down in reverse order of creation: the wrapper uses the SDL renderer, and that one
        // draws into the surface, which it does not own.
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdlRenderer);
        SDL_FreeSurface(m_surface);
        EngineTest::TearDown();
    }

    // Identity, full opacity and white change nothing when multiplied in, so what a node receives
    // comes from the tree alone.
    void visit(Node& root) { root.visit(*m_renderer, Affine::identity(), 255, Color3B::white()); }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<Renderer> m_renderer;
};

class CascadeTest : public VisitTest, public ::testing::WithParamInterface<CascadeCase> { };

TEST_P(CascadeTest, DisplayedValuesMultiplyDownCascadingAncestors)
{
    const CascadeCase& c = GetParam();
    RefPtr<Node> grandparent = Node::create();
    Node* parent = Node::create();
    RecordingNode* child = RecordingNode::create();
    grandparent->addChild(parent);
    parent->addChild(child);
    grandparent->setOpacity(128);
    grandparent->setColor({ 255, 0, 255 });
    // One flag of the case switches opacity and colour together. It decides whether a node passes
    // its values on to its children, not whether it accepts its parent's.
    grandparent->setCascadeOpacityEnabled(c.grandparentCascades);
    grandparent->setCascadeColorEnabled(c.grandparentCascades);
    parent->setOpacity(128);
    parent->setColor({ 255, 128, 0 });
    parent->setCascadeOpacityEnabled(c.parentCascades);
    parent->setCascadeColorEnabled(c.parentCascades);
    child->setOpacity(255);
    child->setColor({ 128, 255, 255 });

    // Read before any drawing, so it cannot lean on a visit; the values handed to draw below have
    // to agree with it.
    EXPECT_EQ(child->getDisplayedOpacity(), c.expectedOpacity);
    EXPECT_EQ(child->getDisplayedColor(), c.expectedColor);
    visit(*grandparent);
    ASSERT_TRUE(child->drawn);
    EXPECT_EQ(child->opacity, c.expectedOpacity);
    EXPECT_EQ(child->color, c.expectedColor);
}

// With both cascading, opacity is 128 * 128 / 255, about 64, and each colour channel is multiplied
// likewise: red 128, green 0 from the grandparent, blue 0 from the parent. In the last case the
// grandparent's values stop at the parent, so the child keeps its own.
INSTANTIATE_TEST_SUITE_P(Cases, CascadeTest,
    ::testing::Values(CascadeCase { "off", false, false, 255, { 128, 255, 255 } },
        CascadeCase { "parentOnly", false, true, 128, { 128, 128, 0 } },
        CascadeCase { "both", true, true, 64, { 128, 0, 0 } },
        CascadeCase { "stopsAtAParentThatDoesNot", true, false, 255, { 128, 255, 255 } }),
    cascadeName);

TEST_F(VisitTest, DrawsInOrderAndSkipsInvisibleSubtrees)
{
    std::vector<const RecordingNode*> order;
    RefPtr<RecordingNode> root = RecordingNode::create();
    RecordingNode* below = RecordingNode::create();
    RecordingNode* above = RecordingNode::create();
    RecordingNode* hidden = RecordingNode::create();
    RecordingNode* underHidden = RecordingNode::create();
    for (RecordingNode* node : { root.get(), below, above, hidden, underHidden }) {
        node->drawLog = &order;
    }
    root->addChild(below, -1);
    root->addChild(above, 1);
    root->addChild(hidden);
    hidden->addChild(underHidden);
    // underHidden remains visible by its own flag and is left out just because its parent is
    // hidden.
    hidden->setVisible(false);
    root->setPosition(5, 6);
    above->setPosition(1, 1);
    visit(*root);
    // A child below z 0 goes under its parent, the others over it.
    EXPECT_EQ(order, (std::vector<const RecordingNode*> { below, root.get(), above }));
    // The root's (5, 6) plus the child's own (1, 1).
    expectNear(above->worldOrigin, { 6, 7 });
}

} // namespace
} // namespace yb
