// Building the navigation mesh: the collected triangles are voxelised tile by tile, obstacle
// boxes are carved out before the clearance erosion, and each tile becomes one mesh tile.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/nav/NavInternal.h"

namespace ll {
namespace {

// BuildMesh drives the build: it drops the old mesh, lays a grid of tiles over the bounds of the
// collected vertices and passes each grid cell to BuildTile, which returns a Detour data block, or
// null for a tile to leave out. Slopes are judged once for the whole geometry, and the tiles share
// the resulting area array. The query and the crowds come last because they are initialised
// against the filled mesh. A step that fails frees what came before it, so after BuildMesh the
// mesh, the query and the near crowd are present together or absent together.
constexpr unsigned short kWalkFlag = 1;

// Routes the library's error lines to our log.
class NavContext : public rcContext {
 public:
  // The argument switches the context's logging on; without it rcContext drops messages before
  // they reach doLog.
  NavContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int /*len*/) override {
    if (category == RC_LOG_ERROR) LogWarning(std::string("navigation: ") + msg);
  }
};

// Owns the intermediate Recast objects of one tile, so that each early return in BuildTile
// releases whatever exists by then. Pass it by reference: a copy would free the same pointers
// twice.
struct HeightfieldSet {
  rcHeightfield* solid{nullptr};
  rcCompactHeightfield* chf{nullptr};
  rcContourSet* cset{nullptr};
  rcPolyMesh* pmesh{nullptr};
  rcPolyMeshDetail* dmesh{nullptr};
  ~HeightfieldSet() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Smallest r with 2^r >= v: 12 gives 4, 16 gives 4, and 0 or 1 gives 0. v must not exceed 2^31, or
// the shift leaves the width of unsigned.
int CeilLog2(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

// Turns world units into whole voxels, rounding to the cautious side: height and radius go up,
// climb goes down. A radius of 0.4 with 0.25 cells is 1.6, so 2 cells. The bounds stay zero here;
// BuildTile fills them in.
rcConfig MakeConfig(const NavBuildSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Both areas count cells. With 0.25 cells, isolated regions under 64 cells (4 square units) are
  // dropped, and regions under 400 cells (25 square units) are merged into neighbours where
  // possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Six is also Detour's own limit (DT_VERTS_PER_POLYGON); dtCreateNavMeshData refuses more.
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  // The ring around the tile lets erosion and region building see the neighbouring ground, so that
  // edges of adjacent tiles line up. A radius of 2 cells gives a border of 5 and a grid of 128 +
  // 10 = 138 cells a side.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.cellSize * 6.f;
  cfg.detailSampleMaxError = s.cellHeight;
  return cfg;
}

// Each test is phrased as what must hold, so a NaN fails it and is rejected. The cell sizes are
// divisors in MakeConfig and must stay above zero.
bool ValidSettings(const NavBuildSettings& s) {
  return s.cellSize > 0.01f && s.cellHeight > 0.01f && s.agentRadius >= 0.f && s.agentHeight > 0.f &&
         s.agentMaxClimb >= 0.f && s.agentMaxSlope > 0.f && s.agentMaxSlope < 90.f && s.tileSize >= 16 &&
         s.tileSize <= 1024 && s.maxAgents >= 1 && s.maxAgentRadius > 0.f;
}

}  // namespace

// Resets the crowd slots and the walking count but does not touch the agents' own m_crowd and
// m_crowdIndex; NavWorld::Build runs PlaceAll after the rebuild.
void NavWorld::Impl::FreeCrowds() {
  for (CrowdSet& c : crowds) {
    dtFreeCrowd(c.crowd);
    c = CrowdSet{};
  }
  walking = 0;
}

int NavWorld::Impl::CapacityLimit(int set) const {
  const int all = std::max(1, settings.maxAgents);
  // The agents are split over the far crowds, rounded up: 6000 agents give (6000 + 3) / 4 = 1500
  // slots for each far crowd, while the near crowd may hold all 6000.
  return set == 0 ? all : std::max(1, (all + kFarCrowds - 1) / kFarCrowds);
}

int NavWorld::Impl::StartCapacity(int set) const {
  // Room for half as many again as there are agents now, in powers of two from 32: a crowd's
  // step walks every slot it has, so slots for agents that do not exist are paid every frame.
  const int n = static_cast<int>(agents.size());
  // With 100 agents the near crowd wants 150 slots and gets 256; a far crowd wants 25 and gets 32.
  // The limit is applied last, so a small maxAgents can give a size that is no power of two.
  int want = set == 0 ? n + n / 2 : (n + kFarCrowds - 1) / kFarCrowds;
  int cap = 32;
  while (cap < want) cap *= 2;
  return std::min(cap, CapacityLimit(set));
}

// Needs a built mesh and an empty set, since the crowd pointer is overwritten without being freed.
// On failure the set is left empty again.
bool NavWorld::Impl::InitCrowd(CrowdSet& c, int capacity) {
  c.crowd = dtAllocCrowd();
  if (!c.crowd || !c.crowd->init(capacity, settings.maxAgentRadius, mesh)) {
    LogError("navigation: could not set up an agent crowd");
    dtFreeCrowd(c.crowd);
    c = CrowdSet{};
    return false;
  }
  // Starts from the library's preset so that the fields not set here keep their values. Five
  // directions on two rings plus the centre make 11 candidate velocities, tried in a single round,
  // which keeps avoidance cheap for many agents.
  dtObstacleAvoidanceParams low = *c.crowd->getObstacleAvoidanceParams(0);
  low.velBias = 0.5f;
  low.adaptiveDivs = 5;
  low.adaptiveRings = 2;
  low.adaptiveDepth = 1;
  c.crowd->setObstacleAvoidanceParams(0, &low);
  // A crowd has query filters of its own, so Impl::filter does not reach its path searches.
  c.crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
  // Parallel to the crowd's agent slots: one entry for each index the crowd can hand out.
  c.owners.assign(static_cast<size_t>(capacity), nullptr);
  return true;
}

// The crowds and the query hold pointers into the mesh, so they go first. It also works on a
// half-built state, because the Detour free functions accept null.
void NavWorld::Impl::FreeMesh() {
  FreeCrowds();
  dtFreeNavMeshQuery(query);
  query = nullptr;
  dtFreeNavMesh(mesh);
  mesh = nullptr;
  tileCount = 0;
}

bool NavWorld::Impl::BuildMesh(const NavBuildSettings& s) {
  // Runs before any check, so a failed build leaves no mesh rather than the old one. Settings, by
  // contrast, are replaced only once they have passed validation.
  FreeMesh();
  if (!ValidSettings(s)) {
    LogError("navigation: invalid build settings; no mesh built");
    return false;
  }
  settings = s;
  if (tris.empty()) {
    LogWarning("navigation: no walkable ground was given; no mesh built");
    return false;
  }
  NavContext ctx;
  const int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
  // Zero is RC_NULL_AREA. The marking call only raises triangles that are flat enough, so steep
  // ones keep zero and are still voxelised, as unwalkable surface.
  std::vector<unsigned char> triAreas(static_cast<size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, verts.data(), nv, tris.data(), nt, triAreas.data());

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), nv, bmin, bmax);
  // Half a cell below the lowest ground: voxel tops then land within half a cell of the real
  // surface instead of up to a whole cell above it.
  bmin[1] -= s.cellHeight * 0.5f;
  bmax[1] += s.agentHeight;
  const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  // Ground 70 units wide with tiles of 128 * 0.25 = 32 units needs 2.19, so 3 tiles. The lower
  // bound of 1 covers ground with no extent along an axis.
  const int tw = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
  const int th = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
  // Tile and polygon indices share 22 bits of the 32-bit reference, leaving Detour the 10 salt
  // bits it insists on. A 3 x 4 grid needs 4 bits, which gives 16 tile slots and 2^18 polygons per
  // tile; at the limit of 14 bits, 256 polygons per tile remain.
  const int tileBits = CeilLog2(static_cast<unsigned>(tw * th));
  if (tileBits > 14) {
    LogError(
        Format("navigation: the ground needs {0} x {1} tiles, more than the mesh holds; "
               "raise cellSize or tileSize",
               tw, th));
    return false;
  }
  dtNavMeshParams params{};
  params.orig[0] = bmin[0];
  params.orig[1] = bmin[1];
  params.orig[2] = bmin[2];
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    LogError("navigation: could not set up the navigation mesh");
    FreeMesh();
    return false;
  }
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) {
      const float tmin[3] = {bmin[0] + static_cast<float>(tx) * tileWorld, bmin[1],
                             bmin[2] + static_cast<float>(ty) * tileWorld};
      const float tmax[3] = {tmin[0] + tileWorld, bmax[1], tmin[2] + tileWorld};
      int size = 0;
      unsigned char* data = BuildTile(tx, ty, tmin, tmax, triAreas, &size);
      if (!data) continue;
      // With DT_TILE_FREE_DATA the mesh owns the block once it is added. When adding fails the
      // block is still ours and has to be freed here.
      if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        LogWarning(Format("navigation: tile {0},{1} could not be added", tx, ty));
        continue;
      }
      ++tileCount;
    }
  if (tileCount == 0) {
    LogWarning("navigation: the ground gave no walkable area; no mesh built");
    FreeMesh();
    return false;
  }
  query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, 4096))) {
    LogError("navigation: could not set up the mesh queries");
    FreeMesh();
    return false;
  }
  filter.setIncludeFlags(kWalkFlag);
  // Crowds start sized by the agents that exist and grow when more walk at once; far crowds
  // only exist while a focus is set.
  bool ok = InitCrowd(crowds[0], StartCapacity(0));
  // The near crowd is always made. One far crowd that fails ends the loop and discards the whole
  // build, while SetFocus answers the same failure by leaving the focus off.
  for (int i = 1; ok && focusOn && i <= kFarCrowds; ++i) ok = InitCrowd(crowds[i], StartCapacity(i));
  if (!ok) {
    FreeMesh();
    return false;
  }
  return true;
}

namespace {
// Voxelises the triangles touching the tile (with its border) and filters the spans.
bool RasterizeTile(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts, const std::vector<int>& tris,
                   const std::vector<unsigned char>& triAreas, HeightfieldSet& h) {
  h.solid = rcAllocHeightfield();
  if (!h.solid || !rcCreateHeightfield(&ctx, *h.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  std::vector<int> tileTris;
  std::vector<unsigned char> tileAreas;
  const int nt = static_cast<int>(tris.size() / 3);
  for (int i = 0; i < nt; ++i) {
    // Index 1 holds z, not y, hence the comparison with bmin[2] and bmax[2] below.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[static_cast<size_t>(tris[static_cast<size_t>(i * 3 + k)]) * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    // cfg's bounds already include the border, so a triangle near a tile edge is voxelised in both
    // tiles. Height is not tested.
    if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2]) continue;
    for (int k = 0; k < 3; ++k) tileTris.push_back(tris[static_cast<size_t>(i * 3 + k)]);
    tileAreas.push_back(triAreas[static_cast<size_t>(i)]);
  }
  if (tileAreas.empty()) return false;
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tileTris.data(), tileAreas.data(),
                            static_cast<int>(tileAreas.size()), *h.solid, cfg.walkableClimb))
    return false;
  // Must come before the next two filters: it makes low steps walkable again when they sit within
  // a climb of walkable ground, and run later it could undo their removals.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *h.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *h.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *h.solid);
  return true;
}

// Regions, contours, polygons and detail heights of the carved and eroded tile.
bool PolygonizeTile(rcContext& ctx, const rcConfig& cfg, HeightfieldSet& h) {
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *h.chf)) return false;
  if (!rcBuildDistanceField(&ctx, *h.chf)) return false;
  // The border ring gets regions of its own that yield no polygons, so the mesh ends at the tile's
  // edge. The distance field built above is required input.
  if (!rcBuildRegions(&ctx, *h.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  h.cset = rcAllocContourSet();
  if (!h.cset || !rcBuildContours(&ctx, *h.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *h.cset)) return false;
  if (h.cset->nconts == 0) return false;
  h.pmesh = rcAllocPolyMesh();
  if (!h.pmesh || !rcBuildPolyMesh(&ctx, *h.cset, cfg.maxVertsPerPoly, *h.pmesh)) return false;
  h.dmesh = rcAllocPolyMeshDetail();
  if (!h.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *h.pmesh, *h.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *h.dmesh))
    return false;
  return h.pmesh->npolys > 0;
}
}  // namespace

unsigned char* NavWorld::Impl::BuildTile(int tx, int ty, const float* tileMin, const float* tileMax,
                                         const std::vector<unsigned char>& triAreas, int* dataSize) {
  NavContext ctx;
  rcConfig cfg = MakeConfig(settings);
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // Only x and z grow, here by 5 * 0.25 = 1.25 units a side with default settings; all tiles share
  // one height range.
  cfg.bmin[0] -= border;
  cfg.bmin[2] -= border;
  cfg.bmax[0] += border;
  cfg.bmax[2] += border;

  HeightfieldSet h;
  if (!RasterizeTile(ctx, cfg, verts, tris, triAreas, h)) return nullptr;
  h.chf = rcAllocCompactHeightfield();
  if (!h.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *h.solid, *h.chf))
    return nullptr;
  // Carve before eroding, so that agents keep their clearance from obstacles too.
  for (const Obstacle& o : obstacles) {
    // The y of lo and hi is world z. Obstacles lying only in the border count too, since their
    // clearance can reach into the tile.
    if (o.hi.x < cfg.bmin[0] || o.lo.x > cfg.bmax[0] || o.hi.y < cfg.bmin[2] || o.lo.y > cfg.bmax[2]) continue;
    // From a climb below its bottom (the ground it stands on) to its top.
    const float below = std::max(settings.agentMaxClimb, cfg.ch * 2.f);
    rcMarkConvexPolyArea(&ctx, o.footprint, 4, o.ymin - below, o.ymax, RC_NULL_AREA, *h.chf);
  }
  if (!PolygonizeTile(ctx, cfg, h)) return nullptr;
  // Vertex indices are 16-bit and 0xffff marks an unused one.
  if (h.pmesh->nverts >= 0xffff) {
    LogWarning(Format("navigation: tile {0},{1} has too many vertices; left out", tx, ty));
    return nullptr;
  }
  // Detour's filter looks at flags, not areas; a polygon without the flag is invisible to queries
  // and crowds.
  for (int i = 0; i < h.pmesh->npolys; ++i) h.pmesh->flags[i] = h.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = h.pmesh->verts;
  p.vertCount = h.pmesh->nverts;
  p.polys = h.pmesh->polys;
  p.polyAreas = h.pmesh->areas;
  p.polyFlags = h.pmesh->flags;
  p.polyCount = h.pmesh->npolys;
  p.nvp = h.pmesh->nvp;
  p.detailMeshes = h.dmesh->meshes;
  p.detailVerts = h.dmesh->verts;
  p.detailVertsCount = h.dmesh->nverts;
  p.detailTris = h.dmesh->tris;
  p.detailTriCount = h.dmesh->ntris;
  // These three are in world units, unlike the voxel counts of the same names in cfg.
  p.walkableHeight = settings.agentHeight;
  p.walkableRadius = settings.agentRadius;
  p.walkableClimb = settings.agentMaxClimb;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  // Recast has taken the border off these bounds again, so cfg's larger ones would not fit the
  // tile.
  rcVcopy(p.bmin, h.pmesh->bmin);
  rcVcopy(p.bmax, h.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&p, &data, dataSize)) return nullptr;
  return data;
}

}  // namespace ll
