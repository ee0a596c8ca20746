-- Makes the explanation page from docs/physics.md (the document pandoc reads) and the README's
-- "What you are seeing" section (the file named by the metadata field readme), which comes
-- first. Links to Markdown files, which are not on the site, go to the section when they name
-- the README and become plain text otherwise.

local section_title = 'What you are seeing'
local section_id = 'what-you-are-seeing'

local function readme_section(path)
  local file = assert(io.open(path, 'r'))
  local readme = pandoc.read(file:read('a'), 'gfm')
  file:close()
  local blocks = pandoc.List()
  local inside = false
  for _, block in ipairs(readme.blocks) do
    if block.t == 'Header' and block.level <= 2 then
      if inside then break end
      inside = pandoc.utils.stringify(block.content) == section_title
    end
    if inside then blocks:insert(block) end
  end
  if #blocks == 0 then error(path .. ' has no section "' .. section_title .. '"') end
  blocks[1].identifier = section_id
  return blocks
end

local plain_links = {
  Link = function(link)
    local target = link.target:match('^([^#]*)')
    if not target:match('%.md$') then return nil end
    if target:match('README%.md$') then
      link.target = '#' .. section_id
      return link
    end
    return link.content
  end,
}

-- The physics document's title and sections become one level lower, under the page's title.
local one_level_down = {
  Header = function(header)
    header.level = header.level + 1
    return header
  end,
}

function Pandoc(doc)
  local physics = doc.blocks:walk(one_level_down)
  local blocks = pandoc.List({ pandoc.Para({ pandoc.Link('Back to the demo', 'index.html') }) })
  blocks:extend(readme_section(pandoc.utils.stringify(doc.meta.readme)))
  blocks:extend(physics)
  doc.meta.readme = nil
  -- No icon, as on the demo's page, rather than a request for one that is not there.
  doc.meta['header-includes'] = pandoc.RawBlock('html', '<link rel="icon" href="data:,">')
  return pandoc.Pandoc(blocks, doc.meta):walk(plain_links)
end
