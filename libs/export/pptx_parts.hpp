#pragma once
// The parts of a presentation package that do not depend on its pages:
// the slide master, the one blank layout, the theme and their relationships.
#include <string>

namespace ts::export_ {

std::string pptx_slide_master();
std::string pptx_slide_master_relationships();
std::string pptx_slide_layout();
std::string pptx_slide_layout_relationships();
std::string pptx_theme();

// The shape tree's own group properties, which every slide, master and
// layout begins with.
std::string pptx_group_shape_header();

}  // namespace ts::export_
