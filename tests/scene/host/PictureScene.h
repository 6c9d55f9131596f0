// The scene of the scene host's picture (test-output/scene-host.png), which the web export's
// browser test exports too: its one picture is pictures\two.png beside the scene file.
#pragma once

namespace scenetest {

// Images (one by a path relative to the scene), texts, a button on tiles, the three gauges and a
// 3D layer turned about its upright axis.
constexpr const char* kPictureScene = R"({
  "width": 800, "height": 360, "background": "24,28,40,255",
  "elements": [
    { "type": "Image", "name": "picture",
      "properties": { "x": 24, "y": 24, "Width": 192, "Height": 192, "WrapMode": 3, "Src": "pictures\\two.png" } },
    { "type": "Text", "name": "title",
      "properties": { "x": 240, "y": 24, "Width": 536, "Height": 64, "Text": "Scene host",
                      "TextSettings.Font.Size": 36, "Color": "255,255,255,255", "IsAlignCenterLeft": true } },
    { "type": "Text", "name": "subtitle",
      "properties": { "x": 240, "y": 84, "Width": 536, "Height": 40, "Text": "images, texts, gauges and a 3D layer from a scene file",
                      "TextSettings.Font.Size": 16, "Color": "170,180,200,255", "IsAlignCenterLeft": true } },
    { "type": "ProgressBar", "name": "bar",
      "properties": { "x": 240, "y": 168, "Width": 240, "Height": 20, "Percent": 70,
                      "Back.Color": "60,66,84,255", "Front.Color": "90,200,120,255" } },
    { "type": "Circle", "name": "ring",
      "properties": { "x": 512, "y": 136, "Width": 84, "Height": 84, "Percent": 65, "Size": 10,
                      "Back.Color": "60,66,84,255", "Front.Color": "240,180,60,255" } },
    { "type": "Pie", "name": "pie",
      "properties": { "x": 620, "y": 136, "Width": 84, "Height": 84, "Percent": 40,
                      "backColor": "60,66,84,255", "frontColor": "200,90,200,255" } },
    { "type": "Image", "name": "tiles",
      "properties": { "x": 24, "y": 240, "Width": 592, "Height": 96, "WrapMode": 4, "Src": "pictures\\two.png",
                      "Opacity": 0.5 },
      "children": [
        { "type": "Button", "name": "button",
          "properties": { "x": 232, "y": 16, "Width": 128, "Height": 64, "WrapMode": 3, "Src": "pictures\\two.png" } }
      ] },
    { "type": "Layer3D", "name": "turned",
      "properties": { "x": 640, "y": 236, "Width": 136, "Height": 104, "RotationAngle.Y": 40 },
      "children": [
        { "type": "Image", "name": "turnedPicture",
          "properties": { "x": 0, "y": 0, "Width": 136, "Height": 104, "WrapMode": 3, "Src": "pictures\\two.png" } }
      ] }
  ]
})";

} // namespace scenetest
