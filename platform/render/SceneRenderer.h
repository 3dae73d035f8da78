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
  // Clears with the camera's colour and draws the scene into the bound framebuffer, a
  // viewport of `pixels`. Without a camera only the clear happens.
  // With `timeShadows` the GPU is waited for around the shadow pass to time it.
  void Draw(const Camera* camera, glm::ivec2 pixels, SceneStats& stats, bool timeShadows = false);

  // Of the last Draw: world to eye and eye to clip (world-space canvases use them).
  const glm::mat4& View() const { return m_view; }
  const glm::mat4& Projection() const { return m_proj; }

 private:
  struct GpuMesh {
    GLuint vao{0}, vbo{0}, ibo{0};
    GLsizei indexCount{0};
  };
  struct Instance {
    glm::mat4 model{1.f};
    glm::vec4 normal0{0.f}, normal1{0.f}, normal2{0.f};  // normal matrix columns
    glm::vec4 color{1.f};
  };
  // Which passes an opaque instance takes part in; the order within a mesh's range.
  enum class Passes : uint8_t { MainOnly = 0, MainAndShadow = 1, ShadowOnly = 2 };
  struct DrawRec {
    uint32_t mesh{0};
    bool flat{false};      // plane or disc: usually ground, drawn after the rest (see Collect)
    bool mirrored{false};  // negative determinant: its faces wind the other way
    Passes passes{Passes::MainOnly};
    float depth{0.f};  // eye distance, for see-through meshes
    Instance inst;
  };
  // A mesh's instances: [first, first + count) in the main pass, [casterFirst, casterFirst +
  // casters) in the shadow map (the two overlap where instances take both passes).
  struct Range {
    uint32_t mesh{0};
    uint32_t first{0};
    uint32_t count{0};
    uint32_t casterFirst{0};
    uint32_t casters{0};
    bool mirrored{false};
    bool flat{false};
  };
  // A drawn MeshRenderer of this frame before the passes are chosen.
  struct Candidate {
    const MeshRenderer* renderer{nullptr};
    glm::mat4 model{1.f};
    Sphere bounds;
    bool visible{false};
  };

  uint32_t MeshFor(MeshShape shape, int segments, const glm::vec3& size);
  // Gathers this frame's meshes: culls them, fits the shadow box (m_lightViewProj), sorts
  // and uploads the instances.
  void Collect(const Camera& camera, glm::ivec2 pixels, bool shadows);
  // The light box around what the camera sees at or above `groundY`.
  ShadowBox FitShadow(const Camera& camera, float aspect, float groundY) const;
  // The record of a kept candidate (mesh with its level of detail, normal matrix, colour).
  DrawRec MakeRecord(const Candidate& c, Passes passes, const glm::vec3& eye, const glm::vec3& fwd, float pxPerUnit);
  void GroupOpaque();
  void BindInstances(const GpuMesh& m, uint32_t first);
  void ShadowPass(const glm::mat4& lightViewProj, SceneStats& stats);
  void OpaquePass(SceneStats& stats);
  void TransparentPass(SceneStats& stats);
  void LinePass(const glm::vec3& eye, SceneStats& stats);
  // A camera-facing ribbon along `pts` into the line buffers.
  void AppendRibbon(const std::vector<glm::vec3>& pts, float width, const glm::vec4& color, const glm::vec3& eye);
  // The simulated ropes of platform/rope, drawn as ribbons.
  void AppendRopes(const glm::vec3& eye, SceneStats& stats);
  void ParticlePass(SceneStats& stats);
  void SetLitUniforms(const Camera& camera, const glm::mat4& lightViewProj, bool shadows);

  SceneRenderOptions m_opt;
  bool m_ready{false};
  GLuint m_litProgram{0}, m_depthProgram{0}, m_particleProgram{0}, m_lineProgram{0};
  GLuint m_shadowFbo{0}, m_shadowTex{0};
  GLuint m_particleVao{0}, m_quadVbo{0}, m_lineVao{0};
  gl::StreamBuffer m_instanceBuf, m_particleBuf, m_lineVbo, m_lineIbo;

  std::vector<GpuMesh> m_meshes;
  std::unordered_map<uint32_t, uint32_t> m_meshIndex;  // shape key -> m_meshes index

  // Per-frame lists, cleared each frame (capacity kept).
  std::vector<Candidate> m_candidates;
  std::vector<DrawRec> m_opaque, m_transparent;
  std::vector<Instance> m_instances;
  std::vector<Range> m_ranges;
  std::vector<glm::vec4> m_particleData;  // (position, size), colour pairs
  std::vector<float> m_lineVerts;         // x y z r g b a
  std::vector<uint32_t> m_lineIdx;
  std::vector<glm::vec3> m_linePoints;

  glm::mat4 m_view{1.f}, m_proj{1.f}, m_lightViewProj{1.f};
  glm::vec3 m_lightDir{0, -1, 0};
};

}  // namespace render
}  // namespace ll
