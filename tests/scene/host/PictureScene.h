// The scene of the scene host's picture (test-output/scene-host.png), which the web export's
// browser test exports too: its one picture is pictures\two.png beside the scene file.
#pragma once

namespace scenetest {

// Images (one by a path relative to the scene), texts, a button on tiles, the three gauges and a
// 3D layer turned about its upright axis.
constexpr const char* kPictureScene = R"({
  "width": 800, "height": 360, "background": "24,28,40,255",
  "children": [
    { "type": "Image", "name": "picture",
      "x": 24, "y": 24, "width": 192, "height": 192, "wrapMode": 3, "src": "pictures\\two.png" },
    { "type": "Text", "name": "title",
      "x": 240, "y": 24, "width": 536, "height": 64, "text": "Scene host",
                      "fontSize": 36, "fontColor": "255,255,255,255", "hAlign": 1, "vAlign": 0 },
    { "type": "Text", "name": "subtitle",
      "x": 240, "y": 84, "width": 536, "height": 40, "text": "images, texts, gauges and a 3D layer from a scene file",
                      "fontSize": 16, "fontColor": "170,180,200,255", "hAlign": 1, "vAlign": 0 },
    { "type": "ProgressBar", "name": "bar",
      "x": 240, "y": 168, "width": 240, "height": 20, "percent": 70,
                      "Back.Color": "60,66,84,255", "Front.Color": "90,200,120,255" },
    { "type": "Circle", "name": "ring",
      "x": 512, "y": 136, "width": 84, "height": 84, "percent": 65, "size": 10,
                      "Back.Color": "60,66,84,255", "Front.Color": "240,180,60,255" },
    { "type": "Pie", "name": "pie",
      "x": 620, "y": 136, "width": 84, "height": 84, "percent": 40,
                      "backColor": "60,66,84,255", "frontColor": "200,90,200,255" },
    { "type": "Image", "name": "tiles",
      "x": 24, "y": 240, "width": 592, "height": 96, "wrapMode": 4, "src": "pictures\\two.png",
                      "Opacity": 0.5,
      "children": [
        { "type": "Button", "name": "button",
          "x": 232, "y": 16, "width": 128, "height": 64, "wrapMode": 3, "src": "pictures\\two.png" }
      ] },
    { "type": "Layer3D", "name": "turned",
      "x": 640, "y": 236, "width": 136, "height": 104, "RotationAngleY": 40,
      "children": [
        { "type": "Image", "name": "turnedPicture",
          "x": 0, "y": 0, "width": 136, "height": 104, "wrapMode": 3, "src": "pictures\\two.png" }
      ] }
  ]
})";

} // namespace scenetest
