#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class Action;
class Node;
class PhysicsBody;
class Renderer;
class Scene;

/// What a node needs to draw itself in one frame.
struct DrawContext {
    Renderer& renderer;
    /// Node space to world (design units) space.
    Affine transform;
    /// The node's own opacity times its cascading ancestors'.
    std::uint8_t opacity = 255;
    /// The node's own colour times its cascading ancestors'.
    Color3B color;
};

/// Something attached to a node that follows the node's life: the physics
/// body is one. The node holds one reference to its attachment.
///
/// Order of calls: attached, then enteredStage / exitedStage as the node
/// joins and leaves the running scene, then detached. An attachment replaced
/// while its node is on stage gets exitedStage before detached; the new one
/// gets enteredStage after attached.
class NodeAttachment : public Ref {
public:
    virtual void attached(Node& node) = 0;
    /// The node dropped the attachment or is being destroyed.
    virtual void detached(Node& node) = 0;
    virtual void enteredStage(Node& node) = 0;
    virtual void exitedStage(Node& node) = 0;
};

/// The base of everything in the scene tree.
///
/// Ownership: reference counted (see Ref). A parent's child list holds one
/// reference to each child. Removing a child hands that reference to the
/// frame's AutoreleasePool instead of dropping it, so a node removed inside
/// any callback stays valid until the frame ends.
///
/// Children are kept in drawing order: by local z, then by the order in
/// which they were added (or last re-ordered).
class Node : public Ref {
public:
    /// A plain node, owned by the frame's pool until something retains it.
    static Node* create();

    // Tree ---------------------------------------------------------------
    /// Adds `child` (retained). A child that already has a parent is refused.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, std::string_view name);
    /// With cleanup, the child's actions, timers and listeners are stopped
    /// for good (recursively); without, it may be added elsewhere later.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);

    [[nodiscard]] Node* getParent() const { return m_parent; }
    /// Children in drawing order. Non-owning; valid until the tree changes.
    [[nodiscard]] const std::vector<Node*>& getChildren() const { return m_children; }
    [[nodiscard]] std::size_t getChildrenCount() const { return m_children.size(); }
    /// The first child with the tag or name, or null. Non-owning.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(std::string_view name) const;
    /// The scene at the root of this node's tree, or null.
    [[nodiscard]] Scene* getScene() const;

    void setLocalZOrder(int localZ);
    [[nodiscard]] int getLocalZOrder() const { return m_localZ; }

    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& getName() const { return m_name; }

    // Geometry (design units, y up; rotation clockwise in degrees) ---------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] Vec2 getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }
    /// Default (0, 0) for plain nodes, layers and scenes, (0.5, 0.5) for sprites and labels.
    void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Vec2 getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(Size size);
    [[nodiscard]] Size getContentSize() const { return m_contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    /// The x scale (the common scale when both agree).
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }
    void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }

    /// Node space to parent space (anchor, scale, rotation, position).
    [[nodiscard]] Affine nodeToParentTransform() const;
    [[nodiscard]] Affine nodeToWorldTransform() const;
    [[nodiscard]] Affine worldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The content rectangle transformed into the parent's space.
    [[nodiscard]] Rect getBoundingBox() const;

    // Colour and opacity -----------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity);
    [[nodiscard]] std::uint8_t getOpacity() const { return m_opacity; }
    /// Own opacity times the cascading ancestors'.
    [[nodiscard]] std::uint8_t getDisplayedOpacity() const;
    /// When on, this node's opacity multiplies into its children's. Off by default.
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(Color3B color);
    [[nodiscard]] Color3B getColor() const { return m_color; }
    [[nodiscard]] Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Life on stage ----------------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene;
    /// overrides call the base first. Resumes actions, timers and listeners.
    virtual void onEnter();
    /// Called when the node leaves the running scene; overrides call the base
    /// last. Pauses actions, timers and listeners.
    virtual void onExit();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// Stops this node's actions, timers and listeners for good, recursively.
    virtual void cleanup();

    // Actions ------------------------------------------------------------------
    /// Runs `action` (retained by the action manager until it ends) on this node.
    /// Returns the action (non-owning).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // Timers -------------------------------------------------------------------
    /// Calls update(dt) once a frame while the node is on stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls `callback` every `interval` seconds (0 = every frame) after
    /// `delay`, `repeat` more times after the first (Scheduler::repeatForever
    /// for no end). A second schedule under the same key replaces the first.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay, std::string key);
    void schedule(std::function<void(float)> callback, float interval, std::string key);
    void scheduleOnce(std::function<void(float)> callback, float delay, std::string key);
    void unschedule(std::string_view key);
    [[nodiscard]] bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();

    // Drawing ------------------------------------------------------------------
    /// Draws this node and its visible children in order: children below
    /// z 0 under this node, the others over it. An invisible node hides its subtree.
    virtual void visit(
        Renderer& renderer, const Affine& parentTransform, std::uint8_t parentOpacity, Color3B parentColor);
    /// Draws this node alone; the base draws nothing.
    virtual void draw(const DrawContext& context);

    // Physics ------------------------------------------------------------------
    /// Gives the node a body (retained); the body follows the node and a
    /// dynamic body moves it. Null removes the current body. Defined by the
    /// physics module.
    void setPhysicsBody(PhysicsBody* body);
    /// Non-owning; null when the node has no body. Defined by the physics module.
    [[nodiscard]] PhysicsBody* getPhysicsBody() const;

protected:
    Node();
    ~Node() override;

    /// The creation step of create(); subclasses extend it. False means the
    /// node is unusable and create() returns null.
    virtual bool init();

    /// Engine-style create: allocate, init, hand to the pool; null on failure.
    template <typename T, typename... Args> static T* createWith(Args&&... args);

    /// Replaces the attachment (retained), telling the old and the new one.
    void setAttachment(NodeAttachment* attachment);
    [[nodiscard]] NodeAttachment* getAttachment() const { return m_attachment.get(); }

private:
    friend class Scene;

    /// Puts `child` into the list by (z, arrival); it arrives now.
    void insertChild(Node* child, int localZ);
    void detachChild(Node* child, bool cleanup);
    void transformChanged() { m_transformDirty = true; }
    /// Drops this node's own actions, timers and listeners (not the children's).
    void stopOwnActivities();
    /// Releases the children at once (destruction only).
    void releaseChildren();
    /// The children as retained handles, for loops whose callbacks may change the list.
    [[nodiscard]] std::vector<RefPtr<Node>> childrenSnapshot() const;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    std::uint64_t m_arrival = 0;
    int m_localZ = 0;
    int m_tag = 0;
    std::string m_name;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;

    std::uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    bool m_running = false;
    RefPtr<NodeAttachment> m_attachment;

    mutable Affine m_localTransform;
    mutable bool m_transformDirty = true;
};

template <typename T, typename... Args> T* Node::createWith(Args&&... args)
{
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

} // namespace yb
