# Copies assets/ into the build tree and brings in the fonts the game ships.
# Generators under tools/ add their outputs to the `assets` target with
# zorv_add_generated_assets().
file(GLOB_RECURSE ZORV_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(ZORV_ASSET_STAMP ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(
  OUTPUT ${ZORV_ASSET_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORV_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${ZORV_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZORV_ASSET_STAMP}
  DEPENDS ${ZORV_ASSET_FILES}
  COMMENT "Copying assets")

# Fonts: a heavy display face, a UI face, and DejaVu as the fallback.
set(ZORV_FONTS
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(ZORV_FONT_OUTPUTS)
foreach(font ${ZORV_FONTS})
  get_filename_component(_name ${font} NAME)
  set(_out ${ZORV_ASSET_DIR}/Fonts/${_name})
  add_custom_command(OUTPUT ${_out} COMMAND ${CMAKE_COMMAND} -E copy ${font} ${_out} DEPENDS ${font})
  list(APPEND ZORV_FONT_OUTPUTS ${_out})
endforeach()

# Sound effects, synthesised by tools/gensounds (the tool target is defined later; CMake resolves it).
set(ZORV_SOUND_OUTPUTS)
foreach(n RANGE 0 55)
  list(APPEND ZORV_SOUND_OUTPUTS ${ZORV_ASSET_DIR}/Audios/zorv_gun_sound_${n}.wav)
endforeach()
add_custom_command(
  OUTPUT ${ZORV_SOUND_OUTPUTS}
  COMMAND tool_gensounds ${ZORV_ASSET_DIR}/Audios
  DEPENDS tool_gensounds
  COMMENT "Synthesising sound effects")

# Gun pictures, painted by tools/genguns; a PNG of the same name under assets/Sprites wins.
set(ZORV_GUN_OUTPUTS)
foreach(n RANGE 1 70)
  list(APPEND ZORV_GUN_OUTPUTS ${ZORV_ASSET_DIR}/Sprites/food_${n}.png ${ZORV_ASSET_DIR}/Sprites/food_${n}_big.png)
endforeach()
add_custom_command(
  OUTPUT ${ZORV_GUN_OUTPUTS}
  COMMAND tool_genguns ${ZORV_ASSET_DIR} ${CMAKE_SOURCE_DIR}/assets
  DEPENDS tool_genguns ${ZORV_FONT_OUTPUTS}
  COMMENT "Painting gun pictures")

set_property(GLOBAL PROPERTY ZORV_GENERATED_ASSETS "")
add_custom_target(assets ALL DEPENDS ${ZORV_ASSET_STAMP} ${ZORV_FONT_OUTPUTS} ${ZORV_SOUND_OUTPUTS} ${ZORV_GUN_OUTPUTS})

# Shooting-level models, round layouts and particles, built by tools/gentargets; a file of
# the same path under assets/ wins.
set(ZORV_LEVEL3D_OUTPUTS)
foreach(n RANGE 1 26)
  list(APPEND ZORV_LEVEL3D_OUTPUTS ${ZORV_ASSET_DIR}/Mesh/Prefab/target/target_${n}.json)
endforeach()
foreach(name r_table r_wire r_floor r_cross r_roof r_lifter r_table_wire r_floor_roof r_cross_lifter r_hall)
  list(APPEND ZORV_LEVEL3D_OUTPUTS ${ZORV_ASSET_DIR}/Mesh/Prefab/round/${name}.json)
endforeach()
foreach(name Crate Barrel Sandbags Cone Flag LampPost Tyres Fence Plant Sign)
  list(APPEND ZORV_LEVEL3D_OUTPUTS ${ZORV_ASSET_DIR}/Mesh/Prefab/decorates/${name}.json)
endforeach()
foreach(name b_guard b_turret b_bunker b_convoy)
  list(APPEND ZORV_LEVEL3D_OUTPUTS ${ZORV_ASSET_DIR}/Mesh/Prefab/boss/${name}.json)
endforeach()
foreach(name BulletHole Gun_SparkExplosion crack)
  list(APPEND ZORV_LEVEL3D_OUTPUTS ${ZORV_ASSET_DIR}/Particle/${name}.json)
endforeach()
# One unlock preview per unlock level of the target table; the first stands for them all.
list(APPEND ZORV_LEVEL3D_OUTPUTS ${ZORV_ASSET_DIR}/Mesh/Prefab/ui/unlock_3.json)
add_custom_command(
  OUTPUT ${ZORV_LEVEL3D_OUTPUTS}
  COMMAND tool_gentargets ${ZORV_ASSET_DIR} ${CMAKE_SOURCE_DIR}/assets
  DEPENDS tool_gentargets ${ZORV_ASSET_STAMP} ${CMAKE_SOURCE_DIR}/assets/Json/newLevelConfig.json
          ${CMAKE_SOURCE_DIR}/assets/Json/levelBossConfig.json
  COMMENT "Building target models and round layouts")
add_custom_target(level3d_assets ALL DEPENDS ${ZORV_LEVEL3D_OUTPUTS})
add_dependencies(assets level3d_assets)

# The application icon at the usual sizes, painted by tools/genicons from a gun picture.
set(ZORV_ICON_SIZES 16 24 32 48 64 128 256 512)
set(ZORV_ICON_OUTPUTS)
foreach(size ${ZORV_ICON_SIZES})
  list(APPEND ZORV_ICON_OUTPUTS ${ZORV_ASSET_DIR}/Icons/zorvgun-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${ZORV_ICON_OUTPUTS}
  COMMAND tool_genicons ${ZORV_ASSET_DIR}/Icons ${ZORV_ASSET_DIR}/Sprites/food_33_big.png
  DEPENDS tool_genicons ${ZORV_ASSET_DIR}/Sprites/food_33_big.png
  COMMENT "Painting the application icon")
add_custom_target(icon_assets ALL DEPENDS ${ZORV_ICON_OUTPUTS})
add_dependencies(assets icon_assets)
