# Runs the bot and compares its lines with the pinned ones: the same seed must give the same levels, results
# and state hashes.
execute_process(COMMAND ${SIM} --bot --levels ${LEVELS} --seed ${SEED} --max-seconds ${MAX_SECONDS}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hexhold-sim --bot exited with ${rc}\n${err}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the bot's lines differ from the pinned ones (${EXPECTED}):\n--- got\n${out}--- pinned\n${expected}"
                      "If the game's rules changed on purpose, run the command again and pin its lines.")
endif()
