// SceneRenderer (private to platform/render): draws the 3D scene of the visual components:
// every drawn MeshRenderer lit by the scene's DirectionalLight with a shadow map and soft
// hemisphere ambient, then line ribbons (LineRenderer and ropes), see-through meshes back to
// front and particles as soft camera-facing discs. Meshes are drawn instanced, one draw call
// per primitive mesh; per-frame buffers keep their capacity so the steady state does not
// allocate. Only what can show is drawn: meshes outside the camera's frustum are left out of
// the main pass, the shadow map covers what the camera sees (and takes only the casters that
// can shadow it), and round shapes small on screen get fewer segments (see Culling.h).
// Needs a current GL 3.3 core context; main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Culling.h"
#include "platform/render/GlUtil.h"
#include "platform/render/Window.h"
#include "platform/visual/MeshBuilder.h"

namespace ll {

class Camera;
class MeshRenderer;

namespace render {

struct SceneStats {
  int meshes{0};   // mesh instances drawn in the main pass
  int casters{0};  // mesh instances drawn into the shadow map
  int culled{0};   // drawn meshes left out of both passes
  int drawCalls{0};
  int particles{0};
  int lines{0};
  double shadowMs{0.0};  // shadow pass, measured only when asked (it waits for the GPU)
};

struct SceneRenderOptions {
  int shadowMapSize{1024};     // 2048 costs about 4 ms more per frame on software GL
  float shadowDistance{90.f};  // eye distance beyond which nothing has shadows
  float shadowBoxStep{2.f};    // the shadow box grows and shrinks in steps of this many metres
  float fogStart{45.f};
  float fogEnd{140.f};
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and makes the shadow map; false (with an error line) on failure.
  bool Init(const SceneRenderOptions& options = {});
  // Draws the scene in two halves, so that the caller's own work can run while the shadow
  // map is drawn (software GL draws on its worker threads): BeginDraw gathers the frame from
  // `camera` and sends the shadow pass (with `timeShadows` the GPU is waited for around it to
  // time it); FinishDraw (same `stats`) clears the default framebuffer, a viewport of
  // `pixels`, with the camera's colour and draws the picture. Without a camera only the
  // clear happens.
  void BeginDraw(const Camera* camera, glm::ivec2 pixels, SceneStats& stats, bool timeShadows = false);
  void FinishDraw(SceneStats& stats);
  // Where the viewport of `pixels` sits in the default framebuffer (bottom-left corner); the
  // clear stays inside it. (0, 0) unless the window shows the game in a part of itself.
  void SetViewportOrigin(glm::ivec2 origin) { m_origin = origin; }
  // The framebuffer the picture goes into (0: the window's; a smaller target when the scene
  // is drawn at a reduced scale).
  void SetTarget(GLuint framebuffer) { m_target = framebuffer; }
  // How shadows are looked up (ShadowFilter::Soft by default); each filter has its own program,
  // built at its first use.
  void SetShadowFilter(ShadowFilter f) { m_filter = f; }

  // Of the last BeginDraw: world to eye and eye to clip (world-space canvases use them).
  const glm::mat4& View() const { return m_view; }
  const glm::mat4& Projection() const { return m_proj; }

 private:
  struct GpuMesh {
    GLuint vao{0}, vbo{0}, ibo{0};
    GLsizei indexCount{0};
  };
  struct Instance {
    // The rows of the shape-to-world matrix (its last row is 0 0 0 1), then the colour: the
    // normals' matrix is worked out in the vertex shader.
    glm::vec4 row0{1.f, 0.f, 0.f, 0.f}, row1{0.f, 1.f, 0.f, 0.f}, row2{0.f, 0.f, 1.f, 0.f};
    glm::vec4 color{1.f};
  };
  // An instance of a mesh in one pass.
  struct DrawRec {
    uint32_t mesh{0};
    bool flat{false};      // plane or disc: usually ground, drawn after the rest (see BuildMainPass)
    bool mirrored{false};  // negative determinant: its faces wind the other way
    float depth{0.f};      // drawing order: eye distance (see-through: far first), ground layers: -height
    Instance inst;
  };
  // A run of instances of one mesh: [first, first + count) of a pass's instance buffer.
  struct Range {
    uint32_t mesh{0};
    uint32_t first{0};
    uint32_t count{0};
    bool mirrored{false};
    bool flat{false};
  };
  // A drawn MeshRenderer of this frame before the passes are chosen.
  struct Candidate {
    const MeshRenderer* renderer{nullptr};
    glm::mat4 model{1.f};
    Sphere bounds;
    uint32_t mesh{0};  // with its level of detail in the picture
    int segments{0};   // that level's segments
    float round{0.f};  // the radius of its round outline (see RoundRadius)
    bool visible{false};
    bool opaque{true};
  };

  uint32_t MeshFor(MeshShape shape, int segments, const glm::vec3& size);
  // Bounds, camera test and level of detail of every drawn mesh; the lowest visible point.
  float GatherCandidates(const Camera& camera, glm::ivec2 pixels);
  // The light box around what the camera sees at or above `groundY`.
  ShadowBox FitShadow(const Camera& camera, float aspect, float groundY) const;
  // Picks the shadow casters, fits m_lightViewProj and uploads the shadow pass's instances.
  void BuildShadowPass(const Camera& camera, glm::ivec2 pixels, float groundY);
  // Sorts and uploads the main pass's instances.
  void BuildMainPass(const glm::vec3& eye);
  static DrawRec MakeRecord(const Candidate& c);
  // Sorted records into instances and per-mesh runs.
  static void Group(const std::vector<DrawRec>& recs, std::vector<Instance>& instances, std::vector<Range>& ranges);
  void BindInstances(const GpuMesh& m, uint32_t first);
  void ShadowPass(SceneStats& stats);
  void OpaquePass(SceneStats& stats);
  void TransparentPass(SceneStats& stats);
  // Line ribbons and particles are built before the passes that draw them (BuildLines,
  // BuildParticles), so that the work overlaps the shadow map's drawing.
  void BuildLines(const glm::vec3& eye, SceneStats& stats);
  void LinePass(SceneStats& stats);
  void BuildParticles();
  // A camera-facing ribbon along `pts` into the line buffers.
  void AppendRibbon(const std::vector<glm::vec3>& pts, float width, const glm::vec4& color, const glm::vec3& eye);
  // The simulated ropes of platform/rope, drawn as ribbons.
  void AppendRopes(const glm::vec3& eye, SceneStats& stats);
  void ParticlePass(SceneStats& stats);
  void SetLitUniforms(bool shadows);
  // The lit program of `f`, built at its first use; 0 when it does not compile.
  GLuint LitProgram(ShadowFilter f);

  SceneRenderOptions m_opt;
  bool m_ready{false};
  GLuint m_litPrograms[kShadowFilters]{};
  GLuint m_litProgram{0};  // this frame's
  GLuint m_depthProgram{0}, m_particleProgram{0}, m_lineProgram{0};
  GLuint m_shadowFbo{0}, m_shadowTex{0};
  GLuint m_particleVao{0}, m_quadVbo{0}, m_lineVao{0};
  gl::StreamBuffer m_instanceBuf, m_casterBuf, m_particleBuf, m_lineVbo, m_lineIbo;

  std::vector<GpuMesh> m_meshes;
  std::unordered_map<uint32_t, uint32_t> m_meshIndex;  // shape key -> m_meshes index

  // Per-frame lists, cleared each frame (capacity kept).
  std::vector<Candidate> m_candidates;
  std::vector<DrawRec> m_opaque, m_transparent, m_casters;
  std::vector<Instance> m_instances, m_casterInstances;
  std::vector<Range> m_ranges, m_casterRanges;
  std::vector<glm::vec4> m_particleData;  // (position, size), colour pairs
  std::vector<float> m_lineVerts;         // x y z r g b a
  std::vector<uint32_t> m_lineIdx;
  std::vector<glm::vec3> m_linePoints;

  // The frame between BeginDraw and FinishDraw.
  const Camera* m_camera{nullptr};
  glm::ivec2 m_pixels{0};
  glm::ivec2 m_origin{0};
  GLuint m_target{0};
  ShadowFilter m_filter{ShadowFilter::Soft};
  bool m_shadows{false};
  bool m_begun{false};
  int m_shadowOnly{0};  // casters outside the camera's view

  glm::mat4 m_view{1.f}, m_proj{1.f}, m_lightViewProj{1.f};
  glm::vec3 m_lightDir{0, -1, 0};
};

}  // namespace render
}  // namespace ll
