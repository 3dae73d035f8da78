// Navigation: a navigation mesh built from walkable ground and carved obstacle boxes, agents
// that walk it, and queries (nearest point, random points) for wandering.
// Index: NavBuildSettings, NavWorld, NavMeshAgent, NavSurface, NavObstacle.
//
// How it fits together:
// - The world is described once (NavSurface / NavObstacle components, or the Add* calls) and
//   built with Build / BuildFromScene; building again replaces the mesh and re-places agents.
// - A NavMeshAgent walks while it has a destination and is not stopped; the agents' step runs in
//   FrameStage::Navigation, writes each walking agent's position to its transform and turns the
//   object towards its velocity. Agents at rest cost next to nothing.
// - The game may place an agent's object directly (a fleeing animal, a new animal put at its
//   spot): the next step projects the new position onto walkable ground and writes it back;
//   moves of up to 1 unit a frame slide along edges and obstacles, longer ones jump to the
//   nearest walkable point. To move an object freely (a flight through the air), disable its
//   agent for that time.
// - The crowd works in world space from the objects' positions; an agent's local position is
//   what tells a move by the game (moving a parent of a resting agent does not).
// - Arrival: an agent walks until it is 0.05 inside its stoppingDistance (or within 0.05 of the
//   goal when that is smaller), then stops (velocity zero) and keeps its destination (hasPath
//   stays true, hasArrived turns true). An agent held off its goal by another walking agent
//   (within two radii more of it, no progress for 0.5 s) also ends its walk: callers should
//   test HasArrived(), not only their own distance to the goal.
// - Agents at rest are not in the crowd: walking agents steer around each other, not around
//   resting ones (the price of herds in the thousands).
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Component.h"

namespace ll {

class NavMeshAgent;

struct NavBuildSettings {
  float cellSize{0.25f};      // horizontal voxel size (units)
  float cellHeight{0.1f};     // vertical voxel size (the mesh lies within half of it of the ground)
  float agentRadius{0.4f};    // clearance kept from edges and obstacles
  float agentHeight{1.8f};    // free height needed above the ground
  float agentMaxClimb{0.5f};  // steps up to this height are walkable
  float agentMaxSlope{45.f};  // degrees
  int tileSize{128};          // cells per tile side (the mesh is built in tiles)
  int maxAgents{6000};        // agents that may walk at the same time (crowds grow up to it)
  float maxAgentRadius{2.f};  // largest NavMeshAgent radius
};

class NavWorld {
 public:
  // The process navigation world, created on first use (it hooks FrameStage::Navigation);
  // dropped by ResetEverything.
  static NavWorld& Main();
  // The process world if it exists, else nullptr (never creates it).
  static NavWorld* Existing();
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // Forgets the collected geometry (the built mesh stays until the next Build).
  void ClearGeometry();
  // Adds the top face of a box (world centre, world size, turned by yaw degrees) as walkable.
  void AddWalkableBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees = 0.f);
  // Adds triangles (3 indices each, world positions) as ground; both windings are taken as
  // upward-facing, and faces steeper than agentMaxSlope are not walkable.
  void AddWalkableTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices);
  // Carves a box (world centre and size, yaw degrees) out of the walkable ground, with the agent
  // clearance around it.
  void AddObstacleBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees = 0.f);
  // Builds the mesh from the collected geometry; false (with a log line) when nothing walkable
  // results. Agents are placed on the new mesh.
  bool Build(const NavBuildSettings& settings = {});
  // Collects every active NavSurface and NavObstacle of the scene (replacing the geometry
  // collected so far) and builds.
  bool BuildFromScene(const NavBuildSettings& settings = {});
  bool HasMesh() const;
  const NavBuildSettings& GetSettings() const;
  int TileCount() const;

  // Nearest point on walkable ground within maxDistance (horizontally and vertically).
  std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
  // A uniformly drawn walkable point within the circle (horizontal, around center), from
  // Random::Main(); nothing when no walkable point was found in 30 draws.
  std::optional<glm::vec3> RandomPointInCircle(const glm::vec3& center, float radius) const;
  // The same within the axis-aligned box center +- halfExtents (x and z; y is searched within
  // halfExtents.y + agentHeight).
  std::optional<glm::vec3> RandomPointInBox(const glm::vec3& center, const glm::vec3& halfExtents) const;

  // Level of detail for big herds: agents walking within `radius` of `center` are stepped every
  // frame, with avoidance; agents farther out are stepped in four groups, one group a frame
  // (each agent every fourth frame, with the time gathered since), without avoidance. Call it
  // every frame with the player's position. Without a focus every agent is stepped every frame.
  void SetFocus(const glm::vec3& center, float radius);
  void ClearFocus();

  // Moves the agents of one frame (the frame hook calls it with Clock::Main().DeltaTime()).
  void Update(float dt);
  // Registered (enabled) agents, and those walking in the crowd now.
  int AgentCount() const;
  int WalkingAgentCount() const;

  struct Impl;
  Impl& GetImpl() { return *m_impl; }

 private:
  NavWorld();
  std::unique_ptr<Impl> m_impl;
};

// An agent walking the navigation mesh. Template fields: "speed" (3.5 units/s), "radius" (0.5),
// "height" (2), "stoppingDistance" (0), "acceleration" (8 units/s²), "angularSpeed" (120
// degrees/s, how fast the object turns to its velocity), "avoidance" (true: steer around other
// agents).
class NavMeshAgent : public Component {
 public:
  LL_COMPONENT(NavMeshAgent)
  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  // Walks to the walkable point nearest `point`; false when the agent or the point is not on the
  // mesh (the agent keeps its previous path then). Clears nothing else: a stopped agent stays
  // stopped until Resume.
  bool SetDestination(const glm::vec3& point);
  // Stops at once (velocity zero) and keeps the destination; Resume walks on.
  void Stop() { SetStopped(true); }
  void Resume() { SetStopped(false); }
  void SetStopped(bool stopped);
  bool IsStopped() const { return m_isStopped; }
  // Drops the destination.
  void ResetPath();
  // Teleports to the walkable point nearest `point` (keeps destination and stopped state);
  // false when no walkable ground is near.
  bool Warp(const glm::vec3& point);

  bool HasPath() const { return m_hasPath; }
  // True once the walk to the current destination has ended (see arrival above); false again
  // after SetDestination to a point not yet reached, ResetPath or a Warp away from it.
  bool HasArrived() const { return m_hasPath && m_arrived; }
  bool IsOnNavMesh() const { return m_onMesh; }
  glm::vec3 Destination() const { return m_target; }
  // Distance left along the path (straight-line beyond the next corners); 0 without a path.
  float RemainingDistance() const;
  glm::vec3 Velocity() const { return m_velocity; }

  float Speed() const { return m_speed; }
  void SetSpeed(float v);
  float StoppingDistance() const { return m_stoppingDistance; }
  void SetStoppingDistance(float d) { m_stoppingDistance = d < 0.f ? 0.f : d; }
  float Acceleration() const { return m_acceleration; }
  void SetAcceleration(float a);
  float AngularSpeed() const { return m_angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }
  float Radius() const { return m_radius; }
  void SetRadius(float r);
  float Height() const { return m_height; }
  bool Avoidance() const { return m_avoidance; }
  void SetAvoidance(bool on);

  void ReadFields(const FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  std::string DumpState() const override;

 private:
  friend struct NavWorld::Impl;
  void ParamsChanged() { m_paramsDirty = true; }

  float m_speed{3.5f};
  float m_radius{0.5f};
  float m_height{2.f};
  float m_stoppingDistance{0.f};
  float m_acceleration{8.f};
  float m_angularSpeed{120.f};
  bool m_avoidance{true};

  bool m_registered{false};
  int m_slot{-1};        // index in the world's agent list
  int m_crowd{-1};       // crowd set while walking (0 near, 1.. far), else -1
  int m_crowdIndex{-1};  // index in that crowd
  bool m_onMesh{false};
  bool m_isStopped{false};
  bool m_hasPath{false};
  bool m_arrived{false};
  bool m_paramsDirty{false};
  bool m_warned{false};
  unsigned int m_polyRef{0};  // polygon under m_position
  unsigned int m_targetRef{0};
  glm::vec3 m_position{0.f};  // on the mesh
  glm::vec3 m_target{0.f};    // destination on the mesh
  glm::vec3 m_velocity{0.f};
  glm::vec3 m_lastLocal{0.f};  // local position last written or seen
  float m_remaining{0.f};
  float m_bestRemaining{1e30f};  // progress watch near the goal
  float m_stallTime{0.f};
};

// Marks the top face of a box on this object as walkable ground. Fields "size" ([x,y,z], 1,
// scaled by the object's scale) and "center" ([x,y,z] local, 0).
class NavSurface : public Component {
 public:
  LL_COMPONENT(NavSurface)
  glm::vec3 size{1.f};
  glm::vec3 center{0.f};
  void ReadFields(const FieldReader& fields) override;
};

// A box on this object carved out of the walkable ground. Fields "size" and "center" as
// NavSurface.
class NavObstacle : public Component {
 public:
  LL_COMPONENT(NavObstacle)
  glm::vec3 size{1.f};
  glm::vec3 center{0.f};
  void ReadFields(const FieldReader& fields) override;
};

// Adds the template names of this module's components (NavMeshAgent, NavSurface, NavObstacle); main thread, at
// start-up.
void RegisterNavComponents();

}  // namespace ll
