#pragma once
// The records and the page job of the render library, which every part of
// the pool passes around, named in the pool's namespace.
#include "render/job_result.hpp"
#include "render/page_renderer.hpp"
#include "render/render_document.hpp"
#include "render/render_request.hpp"

namespace ts::renderpool {

using render::build_render_result;
using render::DocumentAccess;
using render::DocumentBytes;
using render::DocumentTurn;
using render::InterpreterSettings;
using render::JobFailure;
using render::JobOutcome;
using render::JobSuccess;
using render::make_interpreter_settings;
using render::open_render_document;
using render::open_render_document_beside;
using render::OpenedDocument;
using render::PageRegion;
using render::PageRenderer;
using render::PageText;
using render::panic_message;
using render::ReadingParams;
using render::render_page_job;
using render::RenderCache;
using render::RenderDocument;
using render::RenderOptions;
using render::RenderRequest;
using render::RenderRequestHash;
using render::RenderResult;
using render::RenderWarning;
using render::TextRun;
using render::WarningList;
using render::whole_ms_since;
using render::WholePage;

}  // namespace ts::renderpool
