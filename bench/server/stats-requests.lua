-- Statistics requests as the app sends them: varied books, pages, languages and sessions.
-- SESSIONS=reading (the default): each thread plays 50 children, each reading books page by
-- page from the first, then starting another book, and now and then a new start of the app.
-- SESSIONS=random: every request from a new session, the worst case for the tallies.
-- After STATS_SECONDS it asks for /privacy instead, which stores nothing: requests still in
-- flight when wrk closes its connections then cannot leave rows that wrk never saw answered.
local books = {
  "Popo_and_the_rabbit", "Tim_is_going_to_Kindergarten", "Who_Is_Better", "Mini_Wants_To_Play",
  "Candies_are_bad_for_teeth", "Kate_arrives_in_a_new_neighborhood", "Mishi_goes_to_sleep",
  "Tedi_and_the_Ballon", "The_Flying_Unicorns", "Magic_Box",
}
local places = { {"us", "en"}, {"de", "de"}, {"il", "iw"}, {"cn", "zh-cn"}, {"NONE", "en"}, {"fr", "fr"} }
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  random_sessions = os.getenv("SESSIONS") == "random"
  children = {}
  for i = 1, 50 do
    children[i] = { session = math.random(0, 999999), place = places[math.random(#places)],
                    book = books[math.random(#books)], page = 0, last = math.random(8, 12) }
  end
  next_child = 1
  sent = 0
  stored = 0
  refused = 0
  deadline = os.time() + tonumber(os.getenv("STATS_SECONDS") or "1000000")
end

function request()
  if os.time() >= deadline then
    return wrk.format("GET", "/privacy")
  end
  sent = sent + 1
  if random_sessions then
    local place = places[math.random(#places)]
    local page = math.random(12)
    local path = "/apps/Books/stats.php?cnt=" .. place[1] .. "&lng=" .. place[2] ..
      "&bk=" .. books[math.random(#books)] .. "&pg=" .. page .. "&ses=" .. math.random(0, 999999)
    if page == 12 then
      path = path .. "&las=1"
    end
    return wrk.format("GET", path)
  end
  local child = children[next_child]
  next_child = next_child % #children + 1
  child.page = child.page + 1
  if child.page > child.last then
    child.book = books[math.random(#books)]
    child.page = 1
    child.last = math.random(8, 12)
    if math.random(4) == 1 then
      child.session = math.random(0, 999999)
    end
  end
  local path = "/apps/Books/stats.php?cnt=" .. child.place[1] .. "&lng=" .. child.place[2] ..
    "&bk=" .. child.book .. "&pg=" .. child.page .. "&ses=" .. child.session
  if child.page == child.last then
    path = path .. "&las=1"
  end
  return wrk.format("GET", path)
end

function response(status, headers, body)
  if status == 200 and body == "ok\n" then
    stored = stored + 1
  elseif status ~= 200 then
    refused = refused + 1
  end
end

-- One machine-readable line for the script around wrk.
function done(summary, latency, requests)
  local ok, bad, asked = 0, 0, 0
  for _, thread in ipairs(threads) do
    asked = asked + thread:get("sent")
    ok = ok + thread:get("stored")
    bad = bad + thread:get("refused")
  end
  -- wrk calls request() once on the first thread to check the script; that one is never sent.
  asked = asked - 1
  io.write(string.format("RESULT sent=%d requests=%d ok200=%d refused=%d socket_errors=%d rps=%.0f p50_ms=%.2f p99_ms=%.2f\n",
    asked, summary.requests, ok, bad,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout,
    summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
