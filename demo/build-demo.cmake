# Builds the demo game into ${CMAKE_BINARY_DIR}/demo-game with our own tools:
#   pictures/<ARCHIVE>/<NAME>[.<EXT>].<KIND>.txt
#                                         drawn by picture-draw, encoded by
#                                         image-tool as KIND (256g, full, raw, png,
#                                         or mask for hit masks)
#                                         into item <NAME>.<EXT> (or <NAME>.PXP)
#                                         of that archive, with the parts table
#                                         <NAME>[.<EXT>].parts when there is one
#   sounds/<ARCHIVE>/<NAME>.<EXT>.txt     a score played by sound-compose into
#                                         item <NAME>.<EXT> of that archive
#   animations/<ARCHIVE>/<NAME>.anim      an animation file description, written
#                                         by image-tool anim into item <NAME>.KAD
#                                         of that archive; its sheet is drawn by
#                                         picture-draw from <NAME>.cels.txt
#   scenarios/<NAME>.asm                  assembled by scenario-asm into the
#                                         scenario folder ISF as <NAME>.ISF
#   movies/<NAME>.movie                   movie-tool's options (art:ARCHIVE/NAME for a
#                                         drawn picture), written as <NAME>.AVI into the
#                                         game folder, where the movie opcode looks
#   GAME.SUF                              copied as it is
# Every archive is packed by archive-tool, in the kind listed below.

set(demo_source ${CMAKE_CURRENT_SOURCE_DIR})
set(demo_work ${CMAKE_BINARY_DIR}/demo-build)
set(demo_game ${CMAKE_BINARY_DIR}/demo-game)

# The kind of each archive: the pictures signed, their patch archive (searched
# before it) unsigned, the scenarios a plain folder.
set(demo_archive_kind_PXD signed)
set(demo_archive_kind_PXD1 unsigned)
set(demo_archive_kind_ISF folder)
set(demo_archive_kind_SE unsigned)
# The music signed, the voices unsigned.
set(demo_archive_kind_WMSC signed)
set(demo_archive_kind_VOICE unsigned)

# Whole-body transform of each scenario; every mode the loader knows is used.
set(demo_scenario_options_START --mode xor --key 0x5A)
set(demo_scenario_options_EVENING --mode rotation --encipher)
set(demo_scenario_default_options --mode complement)

# Packs the listed items into archive <name> of the game folder: the items are
# copied into a fresh folder first, so an item removed from the sources leaves
# the archive too.
function(demo_pack_archive name items outputs_var)
  set(kind ${demo_archive_kind_${name}})
  if(NOT kind)
    message(FATAL_ERROR "demo: no archive kind given for ${name}")
  endif()
  set(stage ${demo_work}/stage/${name})
  set(stamp ${demo_work}/${name}.packed)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${demo_game}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage} ${demo_game}
    COMMAND ${CMAKE_COMMAND} -E copy ${items} ${stage}
    COMMAND $<TARGET_FILE:archive-tool> pack --kind ${kind} ${demo_game}/${name} ${stage}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${items} archive-tool
    COMMENT "Packing the demo archive ${name} (${kind})"
    VERBATIM)
  set(${outputs_var} ${${outputs_var}} ${stamp} PARENT_SCOPE)
endfunction()

set(demo_outputs)

# Pictures.
file(GLOB demo_picture_sources CONFIGURE_DEPENDS ${demo_source}/pictures/*/*.txt)
# Globbed too, so that a parts table added later is seen at the next build.
file(GLOB demo_parts_tables CONFIGURE_DEPENDS ${demo_source}/pictures/*/*.parts)
set(demo_picture_archives)
foreach(source ${demo_picture_sources})
  get_filename_component(archive_dir ${source} DIRECTORY)
  get_filename_component(archive ${archive_dir} NAME)
  get_filename_component(file ${source} NAME)
  if(NOT file MATCHES "^([A-Za-z0-9_]+)(\\.[A-Za-z0-9]+)?\\.(256g|full|raw|png|mask)\\.txt$")
    message(FATAL_ERROR "demo: ${source} is not named NAME[.EXT].KIND.txt (KIND 256g, full, raw, png or mask)")
  endif()
  set(stem ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
  set(kind ${CMAKE_MATCH_3})
  set(item_name ${stem})
  if(NOT CMAKE_MATCH_2)
    set(item_name ${stem}.PXP)
  endif()
  set(drawn ${demo_work}/art/${archive}/${stem}.png)
  set(item ${demo_work}/items/${archive}/${item_name})
  set(parts_file ${archive_dir}/${stem}.parts)
  set(parts_option)
  set(parts_dependency)
  if(EXISTS ${parts_file})
    set(parts_option --parts ${parts_file})
    set(parts_dependency ${parts_file})
  endif()
  add_custom_command(
    OUTPUT ${drawn}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_work}/art/${archive}
    COMMAND $<TARGET_FILE:picture-draw> ${source} ${drawn}
    DEPENDS ${source} picture-draw
    COMMENT "Drawing the demo picture ${archive}/${stem}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${item}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_work}/items/${archive}
    COMMAND $<TARGET_FILE:image-tool> encode --kind ${kind} ${drawn} ${item} ${parts_option}
    DEPENDS ${drawn} image-tool ${parts_dependency}
    COMMENT "Encoding the demo picture ${archive}/${stem} as ${kind}"
    VERBATIM)
  list(APPEND demo_items_${archive} ${item})
  list(APPEND demo_picture_archives ${archive})
endforeach()

# Animation files: the cel sheet is drawn next to a copy of the description,
# which names it by its file name.
file(GLOB demo_animation_sources CONFIGURE_DEPENDS ${demo_source}/animations/*/*.anim)
foreach(source ${demo_animation_sources})
  get_filename_component(archive_dir ${source} DIRECTORY)
  get_filename_component(archive ${archive_dir} NAME)
  get_filename_component(name ${source} NAME_WE)
  set(cels ${archive_dir}/${name}.cels.txt)
  set(anim_work ${demo_work}/anim/${archive})
  set(item ${demo_work}/items/${archive}/${name}.KAD)
  add_custom_command(
    OUTPUT ${item}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${anim_work} ${demo_work}/items/${archive}
    COMMAND $<TARGET_FILE:picture-draw> ${cels} ${anim_work}/${name}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${anim_work}/${name}.anim
    COMMAND $<TARGET_FILE:image-tool> anim ${anim_work}/${name}.anim ${item}
    DEPENDS ${source} ${cels} picture-draw image-tool
    COMMENT "Writing the demo animation ${archive}/${name}"
    VERBATIM)
  list(APPEND demo_items_${archive} ${item})
  list(APPEND demo_picture_archives ${archive})
endforeach()
list(REMOVE_DUPLICATES demo_picture_archives)
foreach(archive ${demo_picture_archives})
  demo_pack_archive(${archive} "${demo_items_${archive}}" demo_outputs)
endforeach()

# Sounds: music, voices and effects, scores played by sound-compose.
set(demo_sound_archives)
file(GLOB demo_score_sources CONFIGURE_DEPENDS ${demo_source}/sounds/*/*.txt)
foreach(source ${demo_score_sources})
  get_filename_component(archive_dir ${source} DIRECTORY)
  get_filename_component(archive ${archive_dir} NAME)
  get_filename_component(file ${source} NAME)
  if(NOT file MATCHES "^([A-Za-z0-9_]+\\.[A-Za-z0-9]+)\\.txt$")
    message(FATAL_ERROR "demo: ${source} is not named NAME.EXT.txt")
  endif()
  set(item ${demo_work}/items/${archive}/${CMAKE_MATCH_1})
  add_custom_command(
    OUTPUT ${item}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_work}/items/${archive}
    COMMAND $<TARGET_FILE:sound-compose> ${source} ${item}
    DEPENDS ${source} sound-compose
    COMMENT "Composing the demo sound ${archive}/${CMAKE_MATCH_1}"
    VERBATIM)
  list(APPEND demo_items_${archive} ${item})
  list(APPEND demo_sound_archives ${archive})
endforeach()
list(REMOVE_DUPLICATES demo_sound_archives)
foreach(archive ${demo_sound_archives})
  demo_pack_archive(${archive} "${demo_items_${archive}}" demo_outputs)
endforeach()

# Scenarios.
file(GLOB demo_scenario_sources CONFIGURE_DEPENDS ${demo_source}/scenarios/*.asm)
set(demo_scenarios)
foreach(source ${demo_scenario_sources})
  get_filename_component(name ${source} NAME_WE)
  set(options ${demo_scenario_options_${name}})
  if(NOT options)
    set(options ${demo_scenario_default_options})
  endif()
  set(scenario ${demo_work}/items/ISF/${name}.ISF)
  add_custom_command(
    OUTPUT ${scenario}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_work}/items/ISF
    COMMAND $<TARGET_FILE:scenario-asm> ${source} ${scenario} ${options}
    DEPENDS ${source} scenario-asm
    COMMENT "Assembling the demo scenario ${name}"
    VERBATIM)
  list(APPEND demo_scenarios ${scenario})
endforeach()
demo_pack_archive(ISF "${demo_scenarios}" demo_outputs)

# Movies.
file(GLOB demo_movie_sources CONFIGURE_DEPENDS ${demo_source}/movies/*.movie)
foreach(source ${demo_movie_sources})
  get_filename_component(name ${source} NAME_WE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} lines REGEX "^[^#]")
  set(movie_args)
  set(movie_art)
  foreach(line ${lines})
    separate_arguments(words UNIX_COMMAND "${line}")
    foreach(word ${words})
      if(word MATCHES "^art:(.+)$")
        list(APPEND movie_args ${demo_work}/art/${CMAKE_MATCH_1}.png)
        list(APPEND movie_art ${demo_work}/art/${CMAKE_MATCH_1}.png)
      else()
        list(APPEND movie_args ${word})
      endif()
    endforeach()
  endforeach()
  set(movie ${demo_game}/${name}.AVI)
  add_custom_command(
    OUTPUT ${movie}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_game}
    COMMAND $<TARGET_FILE:movie-tool> ${movie} ${movie_args}
    DEPENDS ${source} ${movie_art} movie-tool
    COMMENT "Making the demo movie ${name}"
    VERBATIM)
  list(APPEND demo_outputs ${movie})
endforeach()

# Start-up configuration.
add_custom_command(
  OUTPUT ${demo_game}/GAME.SUF
  COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_game}
  COMMAND ${CMAKE_COMMAND} -E copy ${demo_source}/GAME.SUF ${demo_game}/GAME.SUF
  DEPENDS ${demo_source}/GAME.SUF
  VERBATIM)
list(APPEND demo_outputs ${demo_game}/GAME.SUF)

add_custom_target(demo-game ALL DEPENDS ${demo_outputs})
