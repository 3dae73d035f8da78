// Index: set-up (Init, meshes) - gathering the frame - shadow pass - main pass - lit passes -
// lines - particles - Draw.
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/SceneShaders.h"
#include "platform/scene/GameObject.h"
#include "platform/visual/Camera.h"
#include "platform/visual/DirectionalLight.h"
#include "platform/visual/LineRenderer.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleEmitter.h"

namespace ll::render {
namespace {
constexpr GLuint kInstanceLoc = 3;  // 3..5 model rows, 6 colour

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }

// Flat shapes are treated apart in three places: the shadow pass draws them without culling, the
// main pass sorts them behind all other opaque meshes, and their sort depth is their height
// instead of the eye distance.
bool IsFlat(MeshShape s) { return s == MeshShape::Plane || s == MeshShape::Disc; }
}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  if (!m_ready) return;
  for (GpuMesh& m : m_meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  GLuint progs[] = {m_depthProgram, m_particleProgram, m_lineProgram};
  for (GLuint p : progs)
    if (p) glDeleteProgram(p);
  // Lit programs are built on demand, so the entry of a filter that was never used is still 0.
  for (GLuint p : m_litPrograms)
    if (p) glDeleteProgram(p);
  glDeleteFramebuffers(1, &m_shadowFbo);
  glDeleteTextures(1, &m_shadowTex);
  glDeleteVertexArrays(1, &m_particleVao);
  glDeleteVertexArrays(1, &m_lineVao);
  glDeleteBuffers(1, &m_quadVbo);
}

bool SceneRenderer::Init(const SceneRenderOptions& options) {
  m_opt = options;
  m_opt.shadowMapSize = std::clamp(m_opt.shadowMapSize, 256, 4096);
  m_depthProgram = gl::BuildProgram("depth", shaders::kDepthVs, shaders::kDepthFs);
  m_particleProgram = gl::BuildProgram("particle", shaders::kParticleVs, shaders::kParticleFs);
  m_lineProgram = gl::BuildProgram("line", shaders::kLineVs, shaders::kLineFs);
  // The current filter's lit program is built here, so that a shader that does not compile fails
  // the set-up; the other filters wait for their first use.
  if (!LitProgram(m_filter) || !m_depthProgram || !m_particleProgram || !m_lineProgram) return false;

  // Shadow map: a depth texture compared in the sampler (hardware 2x2 filtering).
  glGenTextures(1, &m_shadowTex);
  glBindTexture(GL_TEXTURE_2D, m_shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_opt.shadowMapSize, m_opt.shadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map nothing is shadowed: the lit shader tests the bounds itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With the compare mode on, a lookup returns the result of the depth test instead of the depth:
  // 1 where the reference is at or before the stored depth (lit), 0 behind it, and values between
  // where the linear filter blends neighbouring results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m_shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTex, 0);
  gl::DrawNoColor();
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    LogError("render: the shadow map framebuffer is incomplete");
    return false;
  }

  m_instanceBuf.Create(GL_ARRAY_BUFFER);
  m_casterBuf.Create(GL_ARRAY_BUFFER);
  m_particleBuf.Create(GL_ARRAY_BUFFER);
  m_lineVbo.Create(GL_ARRAY_BUFFER);
  m_lineIbo.Create(GL_ELEMENT_ARRAY_BUFFER);

  // Particles: a unit quad of corners (-0.5..0.5) as a triangle strip, instanced.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &m_particleVao);
  glBindVertexArray(m_particleVao);
  glGenBuffers(1, &m_quadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  m_particleBuf.Bind();
  // Each particle is two vec4, in the order BuildParticles writes them: attribute 1 is position
  // and size at byte 0, attribute 2 the colour at byte 16, with a stride of 32. The divisor of 1
  // moves them on once per quad, not once per corner.
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4),
                          reinterpret_cast<const void*>((a - 1) * sizeof(glm::vec4)));
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &m_lineVao);
  glBindVertexArray(m_lineVao);
  // Both buffers are bound while m_lineVao is: the vertex array keeps the element buffer binding
  // itself, and each attribute pointer below takes the array buffer bound at the time of its call.
  m_lineVbo.Bind();
  m_lineIbo.Bind();
  glEnableVertexAttribArray(0);
  // A vertex is 7 floats, x y z r g b a, so the colour starts 12 bytes in. AppendRibbon writes
  // this layout and divides by the same 7 to count vertices.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  // Set only at the very end: BeginDraw draws nothing until it is true.
  m_ready = gl::CheckErrors("scene renderer set-up");
  return m_ready;
}

// Returns an index into m_meshes, building the mesh the first time its key is asked for. Meshes
// stay until the destructor, so the clamps and the coarse capsule steps also bound how many can
// pile up. It binds and unbinds vertex arrays, so callers must not count on one staying bound.
uint32_t SceneRenderer::MeshFor(MeshShape shape, int segments, const glm::vec3& size) {
  const int seg = std::clamp(segments, 3, 64);
  // Capsules keep round caps: one mesh per height/diameter ratio, in steps of 0.25.
  int aspectQ = 0;
  if (shape == MeshShape::Capsule) {
    const float d = std::max({std::abs(size.x), std::abs(size.z), 1e-4f});
    // A capsule of size (1, 2, 1) has ratio 2 and gives 8, which BuildMesh gets back as 2.0. The
    // lower limit of 4 is ratio 1, so a capsule squashed below its diameter uses the same mesh as
    // one of equal height and diameter.
    aspectQ = std::clamp(static_cast<int>(std::lround(std::abs(size.y) / d * 4.f)), 4, 64);
  }
  // The shape takes bits 0 to 3, the segments (at most 64) start at bit 4 and the ratio at bit 12.
  // The fields stay apart only while the shape's value is below 16 and the segments below 256.
  const uint32_t key =
      static_cast<uint32_t>(shape) | (static_cast<uint32_t>(seg) << 4) | (static_cast<uint32_t>(aspectQ) << 12);
  if (auto it = m_meshIndex.find(key); it != m_meshIndex.end()) return it->second;

  MeshData data = BuildMesh(shape, seg, static_cast<float>(aspectQ) / 4.f);
  GpuMesh g;
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 6);
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const glm::vec3 &p = data.positions[i], &n = data.normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(data.indices.size());
  // The instance attributes are pointed at the right range before each draw (BindInstances).
  for (GLuint a = kInstanceLoc; a <= kInstanceLoc + 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  // Callers keep the index and not a pointer, since this push_back may move the whole vector.
  m_meshes.push_back(g);
  const uint32_t index = static_cast<uint32_t>(m_meshes.size() - 1);
  m_meshIndex.emplace(key, index);
  return index;
}

// ---- gathering the frame ----
float SceneRenderer::GatherCandidates(const Camera& camera, glm::ivec2 pixels) {
  m_candidates.clear();
  const Transform& t = camera.GetTransform();
  const glm::vec3 eye = t.Position(), fwd = t.Forward();
  const Frustum view = Frustum::FromMatrix(m_proj * m_view);
  // The size in pixels of one unit at distance 1. With m_proj[1][1] = 1.732 and 1080 rows it is
  // about 935, so a radius of 0.5 at distance 10 covers about 47 pixels.
  const float pxPerUnit = m_proj[1][1] * 0.5f * static_cast<float>(pixels.y);  // at eye distance 1
  float groundY = std::numeric_limits<float>::max();
  for (const MeshRenderer* mr : MeshRenderer::All()) {
    if (!mr->IsDrawn()) continue;
    Candidate c;
    c.renderer = mr;
    c.model = mr->WorldMatrix();
    c.bounds = ShapeBounds(mr->shape, c.model);
    c.visible = view.Intersects(c.bounds);
    c.opaque = mr->color.a >= 0.999f;
    // Only visible shapes count, so something far below and out of view cannot lower the ground
    // and stretch the shadow box.
    if (c.visible) groundY = std::min(groundY, ShapeBottom(mr->shape, c.model));
    // Round shapes small on screen take fewer segments (their outline moves under a pixel).
    const float ahead = glm::dot(c.bounds.center - eye, fwd);
    const float round = RoundRadius(mr->shape, c.model);
    int segments = std::clamp(mr->segments, 3, 64);
    // When the centre is no further ahead than the radius, the eye may be beside or inside the
    // shape, or the shape behind it. The quotient would then be huge, negative or a division by
    // zero, so the shape keeps its full segments.
    if (ahead > round) segments = LodSegments(mr->shape, segments, round * pxPerUnit / ahead);
    c.mesh = MeshFor(mr->shape, segments, mr->size);
    c.segments = segments;
    c.round = round;
    m_candidates.push_back(c);
  }
  // With nothing in view the minimum was never lowered, and the ground is taken to be at height 0.
  return groundY < std::numeric_limits<float>::max() ? groundY : 0.f;
}

ShadowBox SceneRenderer::FitShadow(const Camera& camera, float aspect, float groundY) const {
  const Transform& t = camera.GetTransform();
  glm::mat4 eyeToWorld = glm::mat4_cast(glm::normalize(t.Rotation()));
  eyeToWorld[3] = glm::vec4(t.Position(), 1.f);
  const float fovY = glm::radians(std::clamp(camera.fieldOfView, 1.f, 179.f));
  const float nearDist = std::max(camera.nearClip, 1e-4f);
  // Shadows end at the nearest of the far plane, the shadow distance and the end of the fog. With
  // the default options and a far plane at 1000 that is 90. The floor of twice the near distance,
  // here and for farDist, keeps the slice from having no depth.
  const float cap = std::max(std::min({camera.farClip, m_opt.shadowDistance, m_opt.fogEnd}), nearDist * 2.f);
  const float farDist = std::max(GroundFarDistance(eyeToWorld, fovY, aspect, groundY, cap), nearDist * 2.f);
  return FitShadowBox(FrustumSlice(eyeToWorld, fovY, aspect, nearDist, farDist), groundY, m_lightDir, t.Forward(),
                      m_opt.shadowMapSize, m_opt.shadowBoxStep);
}

SceneRenderer::DrawRec SceneRenderer::MakeRecord(const Candidate& c) {
  DrawRec r;
  r.mesh = c.mesh;
  r.flat = IsFlat(c.renderer->shape);
  // glm stores matrices by column, so after the transpose rows[i] is the i-th row. The fourth is
  // dropped, being 0 0 0 1 for a shape-to-world matrix.
  const glm::mat4 rows = glm::transpose(c.model);
  r.inst.row0 = rows[0];
  r.inst.row1 = rows[1];
  r.inst.row2 = rows[2];
  r.inst.color = c.renderer->color;
  // Negative when an odd number of axes is flipped: a scale of (-1, 1, 1) mirrors the shape, while
  // (-1, -1, 1) is just a half turn and leaves the winding alone.
  r.mirrored = glm::determinant(glm::mat3(c.model)) < 0.f;
  return r;
}

void SceneRenderer::Group(const std::vector<DrawRec>& recs, std::vector<Instance>& instances,
                          std::vector<Range>& ranges) {
  instances.clear();
  ranges.clear();
  // The records must come sorted by mesh and mirroring, since only neighbours are merged. Meshes A
  // A B give the ranges (A, first 0, count 2) and (B, first 2, count 1). The flat flag needs no
  // comparison: the shape is part of the mesh key, so one mesh is either flat or not.
  for (const DrawRec& r : recs) {
    if (ranges.empty() || ranges.back().mesh != r.mesh || ranges.back().mirrored != r.mirrored)
      ranges.push_back(Range{r.mesh, static_cast<uint32_t>(instances.size()), 0, r.mirrored, r.flat});
    ++ranges.back().count;
    instances.push_back(r.inst);
  }
}

// ---- shadow pass ----
void SceneRenderer::BuildShadowPass(const Camera& camera, glm::ivec2 pixels, float groundY) {
  m_casters.clear();
  m_shadowOnly = 0;
  const float aspect = static_cast<float>(pixels.x) / static_cast<float>(pixels.y);
  ShadowBox box = FitShadow(camera, aspect, groundY);
  // A caster under a texel across leaves no shadow worth a draw.
  const float texel = std::min(box.max.x - box.min.x, box.max.y - box.min.y) / static_cast<float>(m_opt.shadowMapSize);
  for (const Candidate& c : m_candidates) {
    if (!c.opaque || !c.renderer->castShadow || c.bounds.radius < texel) continue;
    if (!IncludeCaster(box, c.bounds)) continue;
    DrawRec r = MakeRecord(c);
    // The map's edges are a texel soft: its outlines may stray by a texel (twice the
    // picture's half-pixel tolerance), and never carry more detail than the picture.
    const int segments = LodSegments(c.renderer->shape, c.segments, 0.5f * c.round / texel);
    // The shadow may use a coarser mesh than the picture, so the record's mesh is replaced before
    // the sort below, which groups by it.
    if (segments != c.segments) r.mesh = MeshFor(c.renderer->shape, segments, c.renderer->size);
    m_casters.push_back(r);
    // Casters out of view are counted, so that FinishDraw does not report them as culled.
    m_shadowOnly += c.visible ? 0 : 1;
  }
  m_lightViewProj = ShadowViewProj(box, 2.f);
  // Depth plays no part in this order: the depth test keeps the nearest surface whichever is drawn
  // first, so sorting only serves to make the runs long.
  std::sort(m_casters.begin(), m_casters.end(), [](const DrawRec& a, const DrawRec& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.mirrored < b.mirrored;
  });
  Group(m_casters, m_casterInstances, m_casterRanges);
  m_casterBuf.Upload(m_casterInstances.data(), m_casterInstances.size() * sizeof(Instance));
}

// Points the instance attributes at record `first` of the buffer now bound to GL_ARRAY_BUFFER, so
// the pass must bind its own instance buffer beforehand; binding the vertex array does not change
// that binding. GL 3.3 has no base-instance draw, hence the moved offset. An Instance is 64 bytes,
// so first = 10 starts at byte 640 and its colour at 688.
void SceneRenderer::BindInstances(const GpuMesh& m, uint32_t first) {
  glBindVertexArray(m.vao);
  const size_t base = static_cast<size_t>(first) * sizeof(Instance);
  const GLsizei stride = sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceLoc + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, row0) + c * sizeof(glm::vec4)));
}

void SceneRenderer::ShadowPass(SceneStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
  glViewport(0, 0, m_opt.shadowMapSize, m_opt.shadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Closed shapes cast with the faces turned to the light (the nearest depth is on those, so
  // the map is the same at half the triangles); thin shapes (planes, discs) from both sides.
  // The light's view is not mirrored: outward faces wind counter-clockwise.
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, more so on slopes, so that a lit surface does
  // not shadow itself through rounding and the map's limited resolution.
  glPolygonOffset(1.5f, 2.f);
  glUseProgram(m_depthProgram);
  glUniformMatrix4fv(gl::Uniform(m_depthProgram, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(m_lightViewProj));
  m_casterBuf.Bind();
  for (const Range& r : m_casterRanges) {
    const GpuMesh& m = m_meshes[r.mesh];
    BindInstances(m, r.first);
    if (r.flat) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glFrontFace(r.mirrored ? GL_CW : GL_CCW);
    }
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
    ++stats.drawCalls;
    stats.casters += static_cast<int>(r.count);
  }
  // Offset, culling and winding go back to GL's defaults, and the picture's target is bound again,
  // so the caller's own drawing between the two halves does not land in the shadow map.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindFramebuffer(GL_FRAMEBUFFER, m_target);
}

// ---- main pass ----
void SceneRenderer::BuildMainPass(const glm::vec3& eye) {
  m_opaque.clear();
  m_transparent.clear();
  for (const Candidate& c : m_candidates) {
    if (!c.visible) continue;
    DrawRec r = MakeRecord(c);
    if (!c.opaque) {
      // One distance per mesh, to the centre of its bounds, so see-through meshes that cross each
      // other are still drawn whole, one after the other.
      r.depth = glm::length(c.bounds.center - eye);
      m_transparent.push_back(r);
      continue;
    }
    // Drawn near to far, and layered ground from its top layer down, so that the depth test
    // spares the shading of what is hidden.
    r.depth = r.flat ? -c.model[3].y : glm::length(c.bounds.center - eye);
    m_opaque.push_back(r);
  }
  // Opaque: grouped by mesh. Flat shapes (the ground) go last: the depth test then skips the
  // ground hidden under everything else, which saves most of a full-screen shading pass on
  // software GL. See-through: back to front, one draw each.
  std::sort(m_opaque.begin(), m_opaque.end(), [](const DrawRec& a, const DrawRec& b) {
    // True only when a is not flat and b is, which puts the flat shapes last.
    if (a.flat != b.flat) return b.flat;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.mirrored != b.mirrored) return b.mirrored;
    // Near to far holds only within a run of one mesh and mirroring, because grouping into few
    // draws comes first. For flat shapes the depth is -height: a layer at 0.1 has -0.1 and comes
    // before the ground at 0.
    return a.depth < b.depth;
  });
  std::sort(m_transparent.begin(), m_transparent.end(),
            [](const DrawRec& a, const DrawRec& b) { return a.depth > b.depth; });
  Group(m_opaque, m_instances, m_ranges);
  // With 5 opaque and 3 see-through records, the latter sit at 5, 6 and 7. They are not grouped,
  // since merging them by mesh would break their back-to-front order.
  for (const DrawRec& r : m_transparent) m_instances.push_back(r.inst);
  m_instanceBuf.Upload(m_instances.data(), m_instances.size() * sizeof(Instance));
}

// ---- lit passes ----
GLuint SceneRenderer::LitProgram(ShadowFilter f) {
  const int i = std::clamp(static_cast<int>(f), 0, kShadowFilters - 1);
  if (!m_litPrograms[i]) {
    // The filter is chosen when the shader is compiled, not by a uniform. The line break keeps the
    // define on a line of its own.
    const std::string defines = "#define SHADOW_FILTER " + std::to_string(i) + "\n";
    m_litPrograms[i] = gl::BuildProgram("lit", shaders::kLitVs, shaders::kLitFs, defines);
  }
  return m_litPrograms[i];
}

// Leaves the lit program in use, with the shadow map on texture unit 0. OpaquePass and
// TransparentPass set no program themselves, so this must run before them, and after BeginDraw has
// set the matrices and the light direction.
void SceneRenderer::SetLitUniforms(bool shadows) {
  const DirectionalLight* light = DirectionalLight::Main();
  // Without a light component the scene gets the component's default sun.
  const glm::vec3 lightColor = light ? Rgb(light->color) * light->intensity : glm::vec3(1.f, 0.96f, 0.88f) * 0.72f;
  const glm::vec3 ambient = light ? Rgb(light->ambient) : glm::vec3(0.42f, 0.45f, 0.52f);
  const float strength = light ? light->shadowStrength : 0.45f;
  const ShadowFilter filter = shadows ? m_filter : ShadowFilter::Off;
  GLuint p = LitProgram(filter);
  if (!p) p = LitProgram(ShadowFilter::Hard);  // a variant that does not compile falls back
  // Remembered because LinePass switches programs, and FinishDraw has to switch back for the
  // see-through meshes.
  m_litProgram = p;
  glUseProgram(p);
  glUniformMatrix4fv(gl::Uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(m_proj * m_view));
  glUniformMatrix4fv(gl::Uniform(p, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(m_lightViewProj));
  glUniform3fv(gl::Uniform(p, "uLightDir"), 1, glm::value_ptr(m_lightDir));
  glUniform3fv(gl::Uniform(p, "uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(gl::Uniform(p, "uAmbient"), 1, glm::value_ptr(ambient));
  glUniform1f(gl::Uniform(p, "uShadowStrength"), strength);
  // Follows the filter asked for, not the program in use: when Hard stands in for an Off variant
  // that did not compile, it is still told that there are no shadows.
  glUniform1i(gl::Uniform(p, "uShadows"), filter != ShadowFilter::Off ? 1 : 0);
  glUniform1i(gl::Uniform(p, "uShadowMap"), 0);
  const float texel = 1.f / static_cast<float>(m_opt.shadowMapSize);
  glUniform2f(gl::Uniform(p, "uShadowTexel"), texel, texel);
  const glm::vec3 eye = m_camera->GetTransform().Position();
  glUniform3fv(gl::Uniform(p, "uEye"), 1, glm::value_ptr(eye));
  // The fog takes the camera's clear colour, the same one FinishDraw fills the background with, so
  // distant meshes fade into it without an edge.
  glUniform3fv(gl::Uniform(p, "uFogColor"), 1, glm::value_ptr(Rgb(m_camera->clearColor)));
  glUniform2f(gl::Uniform(p, "uFog"), m_opt.fogStart, m_opt.fogEnd);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_shadowTex);
}

void SceneRenderer::OpaquePass(SceneStats& stats) {
  m_instanceBuf.Bind();
  for (const Range& r : m_ranges) {
    // Culling stays on for flat shapes here, unlike in the shadow pass, so planes and discs show
    // only their front side.
    const GpuMesh& m = m_meshes[r.mesh];
    BindInstances(m, r.first);
    // The mirrored view turns outward faces clockwise; a mirrored object turns them back.
    glFrontFace(r.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
    ++stats.drawCalls;
    stats.meshes += static_cast<int>(r.count);
  }
  glFrontFace(GL_CW);
}

void SceneRenderer::TransparentPass(SceneStats& stats) {
  if (m_transparent.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through meshes are still tested against the opaque depth but write none of their own, so
  // one never cuts a hole into another drawn after it.
  glDepthMask(GL_FALSE);
  m_instanceBuf.Bind();
  // The see-through instances start right after the opaque ones in the shared buffer, and advance
  // by one per draw in the order of m_transparent.
  uint32_t first = static_cast<uint32_t>(m_opaque.size());
  for (const DrawRec& r : m_transparent) {
    const GpuMesh& m = m_meshes[r.mesh];
    BindInstances(m, first++);
    glFrontFace(r.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++stats.drawCalls;
    ++stats.meshes;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
}

// ---- lines ----
void SceneRenderer::AppendRibbon(const std::vector<glm::vec3>& pts, float width, const glm::vec4& color,
                                 const glm::vec3& eye) {
  // The negated test also turns away a width that is not a number.
  if (pts.size() < 2 || !(width > 0.f)) return;
  // All ribbons of the frame share one vertex and one index buffer, so the indices of this one
  // start at the vertices already there.
  const uint32_t base = static_cast<uint32_t>(m_lineVerts.size() / 7);
  // Used until a point yields a usable side, so a ribbon that starts end-on or with repeated
  // points stands upright.
  glm::vec3 lastSide(0.f, width * 0.5f, 0.f);
  for (size_t i = 0; i < pts.size(); ++i) {
    // The direction runs from the previous point to the next, which smooths the joints; the clamps
    // make it one-sided at the ends. Of three points, the middle one uses pts[2] - pts[0] and the
    // first pts[1] - pts[0].
    const glm::vec3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
    // At right angles to both the ribbon and the line to the eye, so the ribbon turns its flat
    // face to the viewer.
    glm::vec3 side = glm::cross(tangent, eye - pts[i]);
    const float len = glm::length(side);
    // Seen end-on (or a repeated point) the ribbon keeps the last good side.
    if (len > 1e-6f) lastSide = side / len * (width * 0.5f);
    for (float s : {1.f, -1.f}) {
      const glm::vec3 p = pts[i] + lastSide * s;
      m_lineVerts.insert(m_lineVerts.end(), {p.x, p.y, p.z, color.r, color.g, color.b, color.a});
    }
  }
  // Point i owns vertices 2i and 2i + 1, one per edge, and each pair of neighbouring points makes
  // two triangles. With base 0 the first segment is (0, 1, 2) and (1, 3, 2); three points make 6
  // vertices and 12 indices.
  for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
    const uint32_t a = base + 2 * i;
    m_lineIdx.insert(m_lineIdx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

void SceneRenderer::BuildLines(const glm::vec3& eye, SceneStats& stats) {
  m_lineVerts.clear();
  m_lineIdx.clear();
  for (LineRenderer* lr : LineRenderer::All()) {
    if (!lr->IsActiveAndEnabled()) continue;
    lr->WorldPoints(m_linePoints);
    AppendRibbon(m_linePoints, lr->width, lr->color, eye);
    ++stats.lines;
  }
  AppendRopes(eye, stats);  // platform/rope (RopeDrawing.cpp)
  if (m_lineIdx.empty()) return;
  glBindVertexArray(m_lineVao);  // the element buffer binding belongs to the vertex array
  m_lineVbo.Upload(m_lineVerts.data(), m_lineVerts.size() * sizeof(float));
  m_lineIbo.Upload(m_lineIdx.data(), m_lineIdx.size() * sizeof(uint32_t));
}

void SceneRenderer::LinePass(SceneStats& stats) {
  if (m_lineIdx.empty()) return;
  glBindVertexArray(m_lineVao);
  glUseProgram(m_lineProgram);
  glUniformMatrix4fv(gl::Uniform(m_lineProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(m_proj * m_view));
  // A ribbon's winding depends on which way it runs across the screen, so culling would drop some
  // of them. It goes back on afterwards for the see-through meshes. Depth writing stays on, so
  // lines hide see-through meshes and particles behind them.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_lineIdx.size()), GL_UNSIGNED_INT, nullptr);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  ++stats.drawCalls;
}

// ---- particles ----
void SceneRenderer::BuildParticles() {
  m_particleData.clear();
  for (ParticleEmitter* e : ParticleEmitter::All()) {
    if (!e->IsActiveAndEnabled()) continue;
    for (const Particle& p : e->Particles()) {
      const glm::vec4 c = e->ColorOf(p);
      // Less than one step of an 8-bit colour channel, so the particle would not show and its fill
      // is saved.
      if (c.a <= 0.003f) continue;
      // Always pushed in pairs: ParticlePass takes half the list's size as its instance count.
      m_particleData.push_back(glm::vec4(p.position, e->SizeOf(p)));
      m_particleData.push_back(c);
    }
  }
  if (!m_particleData.empty()) m_particleBuf.Upload(m_particleData.data(), m_particleData.size() * sizeof(glm::vec4));
}

void SceneRenderer::ParticlePass(SceneStats& stats) {
  if (m_particleData.empty()) return;
  const GLsizei count = static_cast<GLsizei>(m_particleData.size() / 2);
  glBindVertexArray(m_particleVao);
  glUseProgram(m_particleProgram);
  glUniformMatrix4fv(gl::Uniform(m_particleProgram, "uView"), 1, GL_FALSE, glm::value_ptr(m_view));
  glUniformMatrix4fv(gl::Uniform(m_particleProgram, "uProj"), 1, GL_FALSE, glm::value_ptr(m_proj));
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Particles are drawn in emitter order, unsorted. Without depth writes, a near one drawn first
  // does not blot out those behind it.
  glDepthMask(GL_FALSE);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  ++stats.drawCalls;
  stats.particles += count;
}

// ---- Draw ----
void SceneRenderer::BeginDraw(const Camera* camera, glm::ivec2 pixels, SceneStats& stats, bool timeShadows) {
  // The counts start over here and FinishDraw adds to them, so both calls need the same object.
  stats = SceneStats{};
  m_begun = camera && m_ready && pixels.x > 0 && pixels.y > 0;
  // The pointer is kept for FinishDraw, as are those to the mesh renderers in m_candidates, whose
  // shape and colour are read again there. The camera and these components must therefore outlive
  // the gap between the two calls. Matrices and visibility are fixed now, while lines and
  // particles are read only in FinishDraw.
  m_camera = camera;
  m_pixels = pixels;
  if (!m_begun) return;
  m_view = camera->ViewMatrix();
  m_proj = camera->ProjectionMatrix(static_cast<float>(pixels.x) / static_cast<float>(pixels.y));
  const DirectionalLight* light = DirectionalLight::Main();
  m_lightDir = light ? light->Direction() : glm::normalize(glm::vec3(-0.35f, -1.f, 0.45f));
  m_shadows = (!light || light->shadows) && m_filter != ShadowFilter::Off;

  const float groundY = GatherCandidates(*camera, pixels);
  // Cleared here as well as in BuildShadowPass, which does not run when shadows are off; a count
  // left from an earlier frame would make the culled figure wrong.
  m_casters.clear();
  m_shadowOnly = 0;
  if (!m_shadows) return;
  BuildShadowPass(*camera, pixels, groundY);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // glClear leaves the depth alone while depth writes are off, and ShadowPass clears its map
  // without setting the mask itself.
  glDepthMask(GL_TRUE);
  // Waits for work already queued, so that the time measured covers the shadow pass alone.
  if (timeShadows) glFinish();
  const auto t0 = std::chrono::steady_clock::now();
  ShadowPass(stats);
  // Hand the shadow map to the rasterising threads now: the caller's work and the main
  // pass's gathering run while it is drawn.
  glFlush();
  if (timeShadows) {
    glFinish();
    stats.shadowMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
}

void SceneRenderer::FinishDraw(SceneStats& stats) {
  const glm::vec4 clear = m_camera ? m_camera->clearColor : glm::vec4(0.53f, 0.78f, 0.95f, 1.f);
  if (m_begun) {
    // Everything up to the first draw needs no shadow map yet, so it overlaps its drawing.
    const glm::vec3 eye = m_camera->GetTransform().Position();
    BuildMainPass(eye);
    BuildLines(eye, stats);
    BuildParticles();
    for (const Candidate& c : m_candidates) stats.culled += c.visible ? 0 : 1;
    // With 10 meshes out of view, 3 of which cast a shadow into it, 7 count as culled.
    stats.culled -= m_shadowOnly;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_target);
  glViewport(m_origin.x, m_origin.y, m_pixels.x, m_pixels.y);
  glClearColor(clear.r, clear.g, clear.b, 1.f);
  glDepthMask(GL_TRUE);
  // glClear ignores the viewport but obeys the scissor box, so an inset picture needs the scissor
  // to spare the rest of the window.
  const bool inset = m_origin != glm::ivec2(0);
  if (inset) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_origin.x, m_origin.y, m_pixels.x, m_pixels.y);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (inset) glDisable(GL_SCISSOR_TEST);
  if (!m_begun) return;
  // A further FinishDraw without a new BeginDraw then only clears, and does not read a camera that
  // may be gone.
  m_begun = false;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The view mirrors z (see Camera::ViewMatrix), so outward faces wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  SetLitUniforms(m_shadows);
  OpaquePass(stats);
  // Lines come before the see-through passes because they write depth; those passes only test it
  // and blend over what is already there.
  LinePass(stats);
  glUseProgram(m_litProgram);
  TransparentPass(stats);
  ParticlePass(stats);
  glBindVertexArray(0);
  // Culling and winding return to GL's defaults, which ShadowPass also leaves behind, so whatever
  // draws next meets the same state after either half.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

}  // namespace ll::render
