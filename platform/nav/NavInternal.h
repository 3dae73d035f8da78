// Private to platform/nav: the mesh, query and crowd behind NavWorld, the collected build
// geometry and the agent registry. Main thread only.
#pragma once
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

#include "platform/nav/Navigation.h"

namespace ll {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "polygon references are 32-bit");

struct NavWorld::Impl {
  Impl();
  ~Impl();

  struct Obstacle {
    float footprint[12]{};  // four corners (x, y, z), y unused by the carving
    float ymin{0.f};        // bottom and top of the box
    float ymax{0.f};
    glm::vec2 lo{0.f};  // xz bounds
    glm::vec2 hi{0.f};
  };

  // One crowd: the near crowd (index 0, stepped every frame) or a far one (1..kFarCrowds,
  // each stepped every kFarCrowds-th frame with the time gathered since its last step).
  struct CrowdSet {
    dtCrowd* crowd{nullptr};
    std::vector<NavMeshAgent*> owners;  // crowd index -> agent
    int count{0};
    float pendingDt{0.f};
  };
  static constexpr int kFarCrowds = 4;

  // ---- mesh (NavBuild.cpp) ----
  bool BuildMesh(const NavBuildSettings& s);
  bool InitCrowd(CrowdSet& c, int capacity);
  // Slots a crowd starts with (by the agents registered now) and may grow to.
  int StartCapacity(int set) const;
  int CapacityLimit(int set) const;
  // Replaces a full crowd by one with twice the slots; its walking agents move over with their
  // positions, targets and velocities. False when the crowd is at its limit.
  bool GrowCrowd(int set);
  void FreeCrowds();
  unsigned char* BuildTile(int tx, int ty, const float* tileMin, const float* tileMax,
                           const std::vector<unsigned char>& triAreas, int* dataSize);
  void FreeMesh();

  // ---- agents (NavAgents.cpp) ----
  void Register(NavMeshAgent* a);
  void Unregister(NavMeshAgent* a);
  void PlaceAll();
  bool Place(NavMeshAgent& a, const glm::vec3& p, float reach);
  bool Project(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef* ref, glm::vec3* out) const;
  bool SlideTo(NavMeshAgent& a, const glm::vec3& p);
  int WantedCrowd(const NavMeshAgent& a) const;
  void EnterCrowd(NavMeshAgent& a, int set);
  void LeaveCrowd(NavMeshAgent& a);
  void FillParams(const NavMeshAgent& a, dtCrowdAgentParams& p) const;
  void FollowGameMoves(NavMeshAgent& a);
  void ReadBack(NavMeshAgent& a, float dt);
  void StepCrowd(int set, float dt);
  void Update(float dt);
  void WriteTransform(NavMeshAgent& a);

  NavBuildSettings settings;
  std::vector<float> verts;  // x, y, z
  std::vector<int> tris;
  std::vector<Obstacle> obstacles;

  dtNavMesh* mesh{nullptr};
  dtNavMeshQuery* query{nullptr};
  CrowdSet crowds[1 + kFarCrowds];
  dtQueryFilter filter;
  int tileCount{0};

  bool focusOn{false};
  glm::vec3 focus{0.f};
  float focusRadius{0.f};
  int64_t frame{0};

  std::vector<NavMeshAgent*> agents;  // registered, by slot
  int walking{0};
  int hookId{0};
};

}  // namespace ll
